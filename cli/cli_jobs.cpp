#include "cli/cli_jobs.h"

#include "cli/encode/encoded_output.h"
#include "cli/handed_off_output.h"
#include "cli/parts/output_target.h"
#include "cli/parts/part_breaks.h"
#include "cli/parts/parted_output.h"
#include "cli/parts/recorded_output.h"
#include "cli/parts/replacing_output.h"
#include "cli/stop_signal.h"
#include "synth/jobs/jobs.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

// With files finishing beside the keyer, it runs this far ahead of each encoder: 64 blocks
// (2 MiB, 95 seconds at 11025 Hz), which the encoder still writes while the next file is keyed.
constexpr std::size_t kHandedOffQueuedBlocks = 64;

// Nothing changes the settings while a command-line job runs; a signal stops it.
CallbackEvents StopEvents(const ProgressSink& progress = {}) {
    return CallbackEvents([] { ThrowIfStopRequested(); }, progress, true);
}

// The file is written under an unfinished name and replaces path only once complete; the
// record names path itself, the file the user asked for. With a group, the file finishes
// there once keyed.
std::unique_ptr<JobOutput> RecordedFile(const std::string& path, const OutputChoice& choice,
                                        WrittenFile& record, FinishingGroup* group = nullptr) {
    // A WAV or FLAC file gets its length in its header once it is complete.
    if ((choice.format == OutputFormat::Wav || choice.format == OutputFormat::Flac) &&
        IsStream(path)) {
        throw JobRefusedError("„" + path +
                              "“ ist eine Pipe: WAV und FLAC schreiben ihren Kopf am " +
                              "Ende neu, was eine Pipe nicht kann; Ogg, Opus und MP3 gehen");
    }
    const std::size_t queued = group != nullptr && group->jobs() > 1
                                   ? kHandedOffQueuedBlocks
                                   : EncodingThread::kQueuedBlocks;
    std::unique_ptr<JobOutput> output =
        std::make_unique<ReplacingOutput>(path, [choice, queued](const std::string& written) {
            return MakeOutput(written, choice, queued);
        });
    if (group != nullptr) {
        output = std::make_unique<HandedOffOutput>(std::move(output), path, *group);
    }
    return std::make_unique<RecordedOutput>(std::move(output), path, record);
}

}  // namespace

std::unique_ptr<JobOutput> MakeOutput(const std::string& path, const OutputChoice& choice,
                                      std::size_t queued_blocks) {
    if (choice.format == OutputFormat::Wav) {
        return std::make_unique<WaveOutput>(path);
    }
    return std::make_unique<EncodedOutput>(path, choice.format, choice.quality, queued_blocks);
}

void KeyString(const std::string& path, const std::string& text, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, WrittenFile& record) {
    CallbackEvents events = StopEvents();
    RenderString(settings, text, *RecordedFile(path, choice, record), events, style);
}

void WriteSine(const std::string& path, const GeneratorSettings& settings,
               const OutputChoice& choice, WrittenFile& record) {
    CallbackEvents events = StopEvents();
    RenderSineTone(settings, *RecordedFile(path, choice, record), events);
}

void KeyText(const std::string& text_path, const std::string& output_path,
             const GeneratorSettings& settings, const KeyingStyle& style,
             const OutputChoice& choice, const PartChoice& parts, const ProgressSink& progress,
             WrittenFile& record, FinishingGroup& group) {
    CallbackEvents events = StopEvents(progress);
    if (!parts.parted()) {
        CheckNotSameFile(text_path, output_path);
        RenderTextFile(settings, text_path, *RecordedFile(output_path, choice, record, &group),
                       events, style);
        return;
    }
    PartedOutput output(
        output_path,
        [&](const std::string& path) {
            CheckNotSameFile(text_path, path);
            return RecordedFile(path, choice, record, &group);
        },
        [&group] { group.Wait(); });
    const std::int64_t minute = kSecondsPerMinute * settings.SampleRate;
    PartBreaks breaks(events, output, parts.chapter_mark, parts.split_minutes * minute, minute);
    RenderTextFile(settings, text_path, output, breaks, style);
}

}  // namespace tolvek::cli
