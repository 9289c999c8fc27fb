#include "cli/cli_jobs.h"

#include "cli/counting_sink.h"
#include "cli/encoded_output.h"
#include "cli/part_breaks.h"
#include "cli/parted_output.h"
#include "cli/recorded_output.h"
#include "cli/stop_signal.h"
#include "synth/job_checks.h"
#include "synth/output_path.h"
#include "synth/tone.h"
#include "wave/wave_writer.h"

namespace tolvek::cli {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

const EventPump kStopPump = [] { ThrowIfStopRequested(); };

std::unique_ptr<MorseOutput> RecordedFile(const std::string& path, const OutputChoice& choice,
                                          WrittenFile& record) {
    return std::make_unique<RecordedOutput>(MakeOutput(path, choice), path, record);
}

// The sine tone into sink, finished by finish(n) for its n samples: all of them, or after a
// stop those written.
template <typename Finish>
void WriteSineAndFinish(SampleSink& sink, const std::string& path,
                        const GeneratorSettings& settings, std::int64_t count, WrittenFile& record,
                        Finish finish) {
    record = WrittenFile{path, 0, settings.SampleRate};
    CountingSink counted(sink);
    try {
        WriteSteadySineSamples(counted, settings, count, kStopPump);
    } catch (const StopError&) {
        finish(counted.count());
        record.samples = counted.count();
        throw;
    }
    finish(count);
    record.samples = count;
}

// The WAV tone of the window, whose header is written once with the full count; a stop
// rewrites it for the samples that were written.
void WriteSineWave(const std::string& path, const GeneratorSettings& settings, std::int64_t count,
                   WrittenFile& record) {
    WaveWriter writer;
    writer.CreateOutput(path);
    writer.WriteHeader(count, settings.SampleRate);
    WriteSineAndFinish(writer, path, settings, count, record, [&](std::int64_t written) {
        if (written != count) {
            writer.ReopenAtStart();
            writer.WriteHeader(written, settings.SampleRate);
        }
        writer.CloseOutput();
    });
}

void WriteSineEncoded(const std::string& path, const GeneratorSettings& settings,
                      std::int64_t count, const OutputChoice& choice, WrittenFile& record) {
    EncodedOutput output(path, choice.format, choice.quality);
    SampleSink& sink = output.Begin(settings.SampleRate);
    WriteSineAndFinish(sink, path, settings, count, record,
                       [&](std::int64_t written) { output.Finish(written, settings.SampleRate); });
}

}  // namespace

std::unique_ptr<MorseOutput> MakeOutput(const std::string& path, const OutputChoice& choice) {
    if (choice.format == OutputFormat::Wav) {
        return std::make_unique<WaveMorseOutput>(path);
    }
    return std::make_unique<EncodedOutput>(path, choice.format, choice.quality);
}

void KeyString(const std::string& path, const std::string& text, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, WrittenFile& record) {
    const std::unique_ptr<MorseOutput> output = RecordedFile(path, choice, record);
    RenderString(*output, text, settings, kStopPump, style);
}

void WriteSine(const std::string& path, const GeneratorSettings& settings,
               const OutputChoice& choice, WrittenFile& record) {
    const std::int64_t count = CheckedSineSampleCount(settings);
    if (choice.format == OutputFormat::Wav) {
        WriteSineWave(path, settings, count, record);
    } else {
        WriteSineEncoded(path, settings, count, choice, record);
    }
}

void KeyText(const std::string& text_path, const std::string& output_path,
             const GeneratorSettings& settings, const KeyingStyle& style,
             const OutputChoice& choice, const PartChoice& parts, const ProgressSink& progress,
             WrittenFile& record) {
    if (!parts.parted()) {
        CheckNotSameFile(text_path, output_path);
        const std::unique_ptr<MorseOutput> output = RecordedFile(output_path, choice, record);
        RenderTextFile(text_path, *output, settings, kStopPump, progress, style);
        return;
    }
    PartedOutput output(output_path, [&](const std::string& path) {
        CheckNotSameFile(text_path, path);
        return RecordedFile(path, choice, record);
    });
    PartBreaks breaks(text_path, parts.chapter_mark,
                      std::int64_t{parts.split_minutes} * kSecondsPerMinute * settings.SampleRate);
    RenderTextFile(
        text_path, output, settings, kStopPump,
        [&](std::int32_t percent) {
            if (breaks.BeforeCharacter(output.PartSamples())) {
                output.NextPart();
            }
            progress(percent);
        },
        style);
}

}  // namespace tolvek::cli
