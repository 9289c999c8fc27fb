#include "cli/cli_jobs.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "cli/band_output.h"
#include "cli/discarded_output.h"
#include "cli/encode/encoded_output.h"
#include "cli/handed_off_output.h"
#include "cli/i18n.h"
#include "cli/lesson/written_text.h"
#include "cli/parts/output_target.h"
#include "cli/parts/part_breaks.h"
#include "cli/parts/parted_output.h"
#include "cli/parts/recorded_output.h"
#include "cli/parts/replacing_output.h"
#include "cli/parts/unfinished_file.h"
#include "cli/stop_signal.h"
#include "synth/jobs/jobs.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

// With files finishing beside the keyer, it runs this far ahead of each encoder: 64 blocks
// (2 MiB, 95 seconds at 11025 Hz), which the encoder still writes while the next file is keyed.
constexpr std::size_t kHandedOffQueuedBlocks = 64;

// The file is written under an unfinished name and replaces path only once complete; the
// record names path itself, the file the user asked for. With a group, the file finishes
// there once keyed and uses its pool's spare encoders, else those of pool.
std::unique_ptr<JobOutput> RecordedFile(const std::string& path, const OutputChoice& choice,
                                        WrittenFile& record, FinishingGroup* group,
                                        EncoderPool* pool = nullptr) {
    // A WAV or FLAC file gets its length in its header once it is complete.
    if ((choice.format == OutputFormat::Wav || choice.format == OutputFormat::Flac) &&
        IsStream(path)) {
        throw JobRefusedError(Format(Tr("\"%s\" is a pipe: WAV and FLAC rewrite their header "
                                        "at the end, which a pipe cannot; Ogg, Opus and MP3 can"),
                                     path.c_str()));
    }
    const std::size_t queued = group != nullptr && group->jobs() > 1
                                   ? kHandedOffQueuedBlocks
                                   : EncodingThread::kQueuedBlocks;
    if (group != nullptr) {
        pool = &group->pool();
    }
    std::unique_ptr<JobOutput> output =
        std::make_unique<ReplacingOutput>(path, [choice, queued, pool](const std::string& written) {
            return MakeOutput(written, choice, queued, pool);
        });
    if (group != nullptr) {
        output = std::make_unique<HandedOffOutput>(std::move(output), path, *group);
    }
    return std::make_unique<RecordedOutput>(std::move(output), path, record);
}

// The numbered parts of a text: PartBreaks over a PartedOutput, each file from make.
PartedOutput KeyParts(const std::string& text_path, const std::string& output_path,
                      const GeneratorSettings& settings, const KeyingStyle& style,
                      const PartChoice& parts, const BandConditions& band, JobEvents& events,
                      OutputMaker make, bool makes_files = true,
                      std::function<void()> settle = {}) {
    PartedOutput output(output_path, std::move(make), makes_files, std::move(settle));
    const std::int64_t minute = kSecondsPerMinute * settings.SampleRate;
    PartBreaks breaks(events, output, parts.chapter_mark, parts.split_minutes * minute, minute,
                      style.charset == Charset::kExtended);
    // The band comes before the cut, so that the parts stay a seamless cut of one noisy whole.
    BandOutput banded(output, band, settings);
    RenderTextFile(settings, text_path, banded, breaks, style);
    return output;
}

// Refuses an output that is the text itself, naming the format it would have been written
// in; a WAV file is refused in the window's words.
void CheckNotTheText(const std::string& text_path, const std::string& output_path,
                     OutputFormat format) {
    if (format == OutputFormat::Wav) {
        CheckNotSameFile(text_path, output_path);
        return;
    }
    try {
        CheckNotSameFile(text_path, output_path);
    } catch (const JobRefusedError&) {
        throw JobRefusedError(Format(Tr("The %s file must not overwrite the text file itself:\n"
                                        "\"%s\""),
                                     std::string(FormatTitle(format)).c_str(),
                                     output_path.c_str()));
    }
}

// Runs step, which concerns the file at path rather than the job's output: an I/O error it
// raises is told by that file's name, as the output's own are by the output's.
template <typename Step>
auto OnFile(const std::string& path, WrittenFile& record, Step step) {
    try {
        return step();
    } catch (const IoError&) {
        record = WrittenFile{path};
        throw;
    }
}

// The tags of part number of count: the title is the chapter's heading, else the title
// given (or the file's name) with the part's number.
FileTags PartTags(FileTags tags, const std::string& heading, const std::string& output_path,
                  int number, int count) {
    const std::string position = std::to_string(number) + "/" + std::to_string(count);
    if (!heading.empty()) {
        tags.title = heading;
    } else {
        const std::string name =
            tags.title.empty() ? std::filesystem::path(output_path).stem().string() : tags.title;
        tags.title = name + " " + position;
    }
    tags.track = position;
    return tags;
}

}  // namespace

std::unique_ptr<JobOutput> MakeOutput(const std::string& path, const OutputChoice& choice,
                                      std::size_t queued_blocks, EncoderPool* pool) {
    if (choice.format == OutputFormat::Wav) {
        return std::make_unique<WaveOutput>(path);
    }
    return std::make_unique<EncodedOutput>(path, choice.format, choice.encoder, queued_blocks,
                                           pool);
}

void KeyString(const std::string& path, const std::string& text, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, int jobs,
               WrittenFile& record) {
    CallbackEvents events = StopEvents();
    EncoderPool pool(jobs);
    const std::unique_ptr<JobOutput> file = RecordedFile(path, choice, record, nullptr, &pool);
    BandOutput output(*file, choice.band, settings);
    RenderString(settings, text, output, events, style);
}

void WriteSine(const std::string& path, const GeneratorSettings& settings,
               const OutputChoice& choice, int jobs, WrittenFile& record) {
    CallbackEvents events = StopEvents();
    EncoderPool pool(jobs);
    RenderSineTone(settings, *RecordedFile(path, choice, record, nullptr, &pool), events);
}

void CheckTextTarget(const std::string& output_path, const PartChoice& parts, WrittenFile& record) {
    const std::string first =
        parts.parted() ? PartPath(output_path, 1, kNarrowestPartNumber) : output_path;
    OnFile(first, record, [&] { return CheckOutputTarget(first); });
}

void KeyText(const std::string& text_path, const std::string& output_path,
             const GeneratorSettings& settings, const KeyingStyle& style,
             const OutputChoice& choice, const PartChoice& parts, const ProgressSink& progress,
             WrittenFile& record, FinishingGroup& group) {
    CallbackEvents events = StopEvents(progress);
    if (!parts.parted()) {
        CheckNotTheText(text_path, output_path, choice.format);
        const std::unique_ptr<JobOutput> file = RecordedFile(output_path, choice, record, &group);
        BandOutput output(*file, choice.band, settings);
        RenderTextFile(settings, text_path, output, events, style);
        return;
    }
    if (choice.format == OutputFormat::Wav) {
        KeyParts(
            text_path, output_path, settings, style, parts, choice.band, events,
            [&](const std::string& path) {
                CheckNotTheText(text_path, path, choice.format);
                return RecordedFile(path, choice, record, &group);
            },
            true, [&group] { group.Wait(); });
        return;
    }
    // The counting pass keys the text without writing, so that every part knows how many
    // there are and which heading each has before its file begins.
    CallbackEvents silent = StopEvents();
    const std::int64_t limit = MakeOutput(output_path, choice)->SampleLimit();
    // The band changes no sample count, so the counting pass leaves it out.
    const PartedOutput counted = KeyParts(
        text_path, output_path, settings, style, parts, BandConditions{}, silent,
        [limit](const std::string&) { return std::make_unique<DiscardedOutput>(limit); }, false);
    const int count = counted.PartCount();
    const std::vector<std::string> headings = counted.Headings();
    int made = 0;
    KeyParts(
        text_path, output_path, settings, style, parts, choice.band, events,
        [&](const std::string& path) {
            CheckNotTheText(text_path, path, choice.format);
            ++made;
            OutputChoice tagged = choice;
            tagged.encoder.part = made;
            const std::size_t index = static_cast<std::size_t>(made - 1);
            tagged.encoder.tags = PartTags(
                choice.encoder.tags, index < headings.size() ? headings[index] : std::string(),
                output_path, made, std::max(count, made));
            return RecordedFile(path, tagged, record, &group);
        },
        true, [&group] { group.Wait(); });
}

void CheckLessonTargets(const std::string& key_path, const std::string& output_path,
                        WrittenFile& record) {
    if (OnFile(key_path, record, [&] { return CheckOutputTarget(key_path); }) ==
        TargetKind::Special) {
        throw JobRefusedError(Tr(
            "The answer key must go to a file, not to a device or a pipe: name one with --key."));
    }
    OnFile(output_path, record, [&] { return CheckOutputTarget(output_path); });
}

void KeyLesson(const std::string& lesson, const std::string& keyed, const std::string& key_path,
               const std::string& output_path, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, int jobs,
               WrittenFile& record) {
    std::optional<UnfinishedFile> key;
    OnFile(key_path, record, [&] {
        key.emplace(ReplacedPath(key_path));
        WriteTextFile(key->path(), lesson);
    });
    CallbackEvents events = StopEvents();
    EncoderPool pool(jobs);
    const std::unique_ptr<JobOutput> file =
        RecordedFile(output_path, choice, record, nullptr, &pool);
    BandOutput output(*file, choice.band, settings);
    try {
        if (keyed == lesson) {
            RenderTextFile(settings, key->path(), output, events, style);
        } else {
            RenderString(settings, keyed, output, events, style);
        }
    } catch (const JobStoppedError&) {
        key->Commit();
        throw;
    }
    OnFile(key_path, record, [&] { key->Commit(); });
}

}  // namespace tolvek::cli
