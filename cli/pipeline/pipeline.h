#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/files/part_names.h"
#include "cli/files/written_file.h"
#include "cli/pipeline/band_output.h"
#include "cli/pipeline/part_breaks.h"
#include "cli/pipeline/parted_output.h"
#include "cli/pipeline/playlist.h"
#include "cli/pipeline/spoken_answers.h"
#include "cli/plan/run_plan.h"
#include "cli/process/encoder_pool.h"
#include "cli/process/encoding_thread.h"
#include "cli/process/finishing_group.h"
#include "synth/jobs/job_events.h"
#include "synth/jobs/job_output.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The output for one file: the window's WAV writer or an encoder, which takes queued_blocks
// blocks of samples ahead of what it has written and may use the spare encoders of pool.
std::unique_ptr<JobOutput> MakeOutput(const std::string& path, const OutputChoice& choice,
                                      std::size_t queued_blocks = EncodingThread::kQueuedBlocks,
                                      EncoderPool* pool = nullptr);

// Where a job's files go besides their paths: record names the file being written, for the
// messages; a group, when given, finishes each keyed file beside the keyer and lends the
// spare encoders of its pool, else pool lends its own; speech speaks the answers where the
// choice asks for them.
struct FileSite {
    WrittenFile& record;
    FinishingGroup* group = nullptr;
    EncoderPool* pool = nullptr;
    SpeechEngine* speech = nullptr;
};

// The parts a parted text keys into, known before the first of them begins, for their tags:
// how many there are, and each one's heading (empty for a split).
struct PartLayout {
    int count = 0;
    std::vector<std::string> headings;
};

// Looks at a file's path before it is made; raises to refuse it.
using FileCheck = std::function<void(const std::string& path)>;

// The one chain of stages between a job's keyer and its files. For one file: the band
// conditions, then the file, written under an unfinished name that replaces its path once
// complete, finished in the site's group when there is one, and noted in its record. For
// numbered parts: the band conditions over the whole (so that the parts stay a seamless cut of
// one noisy sound), the part breaks among the job's events, and each part a file as above,
// tagged with its number and heading from the layout. For a sink that is no file (playback):
// the band conditions, then the sink. Before the band, for files, the spoken answers where the
// choice asks for them. The job writes into output() and tells events().
class Pipeline {
public:
    // style is the keying of an answer keyed again.
    Pipeline(const std::string& path, const OutputChoice& choice, const GeneratorSettings& settings,
             JobEvents& events, FileSite site, const KeyingStyle& style = {});
    Pipeline(const std::string& path, const OutputChoice& choice, const PartChoice& parts,
             const PartLayout& layout, const GeneratorSettings& settings, const KeyingStyle& style,
             JobEvents& events, FileSite site, FileCheck check);
    // A sink that is no file, such as the sound server: the band conditions, then the sink.
    Pipeline(JobOutput& sink, const BandConditions& band, const GeneratorSettings& settings,
             JobEvents& events);
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    JobOutput& output() noexcept { return spoken_ ? static_cast<JobOutput&>(*spoken_) : *band_; }
    JobEvents& events() noexcept {
        if (spoken_) {
            return *spoken_;
        }
        return breaks_ ? static_cast<JobEvents&>(*breaks_) : events_;
    }

    // The numbered parts written, once the job has ended: their names, titles and lengths.
    std::vector<PlaylistEntry> WrittenParts() const;

private:
    const GeneratorSettings settings_;
    JobEvents& events_;
    FileTags tags_;
    std::string path_;
    std::unique_ptr<JobOutput> file_;
    std::unique_ptr<PartedOutput> parted_;
    std::unique_ptr<PartBreaks> breaks_;
    std::optional<BandOutput> band_;
    std::unique_ptr<SpokenAnswers> spoken_;

    void SpeakAnswers(const OutputChoice& choice, const FileSite& site, const KeyingStyle& style);
};

// The parts the text at text_path keys into as parts asks, for files of the choice's format:
// found by keying the text without writing a file, and without the band, which changes no
// sample's count.
PartLayout CountParts(const std::string& text_path, const std::string& output_path,
                      const OutputChoice& choice, const PartChoice& parts,
                      const GeneratorSettings& settings, const KeyingStyle& style);

}  // namespace tolvek::cli
