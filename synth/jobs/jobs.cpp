#include "synth/jobs/jobs.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "synth/jobs/counting_sink.h"
#include "synth/jobs/job_checks.h"
#include "synth/jobs/output_path.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/errors.h"
#include "synth/text/command_check.h"
#include "synth/text/text_decoder.h"
#include "synth/text/text_reader.h"

namespace tolvek {

namespace {

// Finishes the output for the samples it holds; should that fail, the file is left telling
// what did reach it.
void FinishOutput(JobOutput& output, std::int64_t sample_count, std::int32_t sample_rate,
                  JobEnding ending) {
    try {
        output.Finish(sample_count, sample_rate, ending);
    } catch (...) {
        output.FinishAfterFailure(sample_rate);
        throw;
    }
}

// A Morse file: begun (a WAV file with its provisional header), keyed, and finished for
// what it holds. After a FileFinishingError (such as the size limit) the file is finished
// too before the error goes on, so that it stays valid; after any other failure it is left
// telling the samples that reached it. The style's lead-in and lead-out silences stand
// before and after the keying.
template <typename KeyAll>
void RenderMorseFile(JobOutput& output, JobEvents& events, const GeneratorSettings& settings,
                     const KeyingStyle& style, KeyAll key_all) {
    CheckMorseSettings(settings);
    SampleSink& sink = output.Begin(settings.SampleRate, std::nullopt);
    MorseKeyer keyer(sink, settings, style, output.SampleLimit());
    keyer.BeforeEachWrite([&events](std::int64_t samples) { events.BeforeElement(samples); });
    // The header takes the rate of the job's end, unless that is negative: then the rate
    // the samples were keyed at.
    const auto header_rate = [&] {
        return settings.SampleRate >= 0 ? settings.SampleRate : keyer.KeyedSampleRate();
    };
    try {
        if (style.lead_in_ms > 0) {
            keyer.EmitPause(MillisecondsToSamples(settings.SampleRate, style.lead_in_ms));
        }
        key_all(keyer);
        if (style.lead_out_ms > 0) {
            keyer.EmitPause(MillisecondsToSamples(settings.SampleRate, style.lead_out_ms));
        }
        if (settings.SampleRate < 0) {
            throw NegativeRateError(settings.SampleRate);
        }
    } catch (const JobStoppedError&) {
        FinishOutput(output, keyer.SampleCount(), header_rate(), JobEnding::kStopped);
        throw;
    } catch (const FileFinishingError&) {
        FinishOutput(output, keyer.SampleCount(), header_rate(), JobEnding::kFailed);
        throw;
    } catch (...) {
        output.FinishAfterFailure(header_rate());
        throw;
    }
    FinishOutput(output, keyer.SampleCount(), header_rate(), JobEnding::kDone);
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void RenderString(const GeneratorSettings& settings, std::string_view text, JobOutput& output,
                  JobEvents& events, const KeyingStyle& style) {
    CheckTextCommands(BytesOf(text), style, settings.SampleRate);
    RenderMorseFile(output, events, settings, style, [&](MorseKeyer& keyer) {
        TextDecoder decoder(style, settings.SampleRate);
        const std::span<const std::uint8_t> bytes = BytesOf(text);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            events.Pump();
            events.BeforeCharacter(bytes.subspan(i));
            decoder.Feed(bytes[i], keyer);
        }
        decoder.Finish(keyer);
    });
}

void RenderTextFile(const GeneratorSettings& settings, const std::string& text_path,
                    JobOutput& output, JobEvents& events, const KeyingStyle& style) {
    CheckTextFileCommands(text_path, style, settings.SampleRate);
    // The text is opened and its first bytes read before the output is begun, so that a text
    // that cannot be read leaves a file already at the output's path as it was.
    TextReader text;
    text.Open(text_path);
    text.AtEnd();
    RenderMorseFile(output, events, settings, style, [&](MorseKeyer& keyer) {
        std::int64_t total = 0;
        while (!text.AtEnd()) {
            events.Pump();
            text.ReadByte();
            ++total;
        }
        text.Open(text_path);
        TextDecoder decoder(style, settings.SampleRate);
        const std::size_t look_ahead = events.LookAhead();
        for (std::int64_t i = 1; !text.AtEnd(); ++i) {
            events.Pump();
            events.Progress(ProgressPercentage(i, total));
            events.BeforeCharacter(text.Ahead(look_ahead));
            decoder.Feed(text.ReadByte(), keyer);
        }
        decoder.Finish(keyer);
        text.Close();
    });
}

void RenderSineTone(const GeneratorSettings& settings, JobOutput& output, JobEvents& events) {
    const std::int64_t count = CheckedSineSampleCount(settings);
    // The header is written once for the whole tone, at the rate of its start.
    const std::int32_t sample_rate = settings.SampleRate;
    CountingSink counted(output.Begin(sample_rate, count));
    const EventPump pump = [&events] { events.Pump(); };
    try {
        if (events.SteadySettings()) {
            WriteSteadySineSamples(counted, settings, count, pump);
        } else {
            WriteSineSamples(counted, settings, count, pump);
        }
    } catch (const JobStoppedError&) {
        FinishOutput(output, counted.count(), sample_rate, JobEnding::kStopped);
        throw;
    } catch (const FileFinishingError&) {
        FinishOutput(output, counted.count(), sample_rate, JobEnding::kFailed);
        throw;
    } catch (...) {
        output.FinishAfterFailure(sample_rate);
        throw;
    }
    FinishOutput(output, counted.count(), sample_rate, JobEnding::kDone);
}

void RenderString(const std::string& path, std::string_view text, const GeneratorSettings& settings,
                  const KeyingStyle& style) {
    WaveOutput output(path);
    JobEvents no_events;
    RenderString(settings, text, output, no_events, style);
}

void RenderTextFile(const std::string& text_path, const std::string& output_path,
                    const GeneratorSettings& settings, const EventPump& pump,
                    const ProgressSink& progress, const KeyingStyle& style) {
    CheckNotSameFile(text_path, output_path);
    WaveOutput output(output_path);
    CallbackEvents events(pump, progress, false);
    RenderTextFile(settings, text_path, output, events, style);
}

void RenderSineTone(const std::string& path, const GeneratorSettings& settings,
                    const EventPump& pump) {
    WaveOutput output(path);
    CallbackEvents events(pump, {}, !pump);
    RenderSineTone(settings, output, events);
}

std::int32_t ProgressPercentage(std::int64_t i, std::int64_t n) {
    if (n <= 0) {
        return 100;
    }
    const long double quotient = static_cast<long double>(i) / static_cast<long double>(n);
    const long double percent = quotient * 100.0L;
    return static_cast<std::int32_t>(std::clamp(std::nearbyintl(percent), 0.0L, 100.0L));
}

}  // namespace tolvek
