/*
 * Runs whole keying jobs, from a string or a text file to a finished Morse output. The path
 * overloads build a WAV output and pass it to the overloads that take any output. Those hand their
 * keying step to RenderMorseFile, which surrounds it with Begin and Finish. Bytes flow through a
 * TextDecoder into the keyer, whose sample count is what Finish receives.
 */
#include "synth/morse_jobs.h"

#include <algorithm>
#include <cmath>

#include "synth/errors.h"
#include "synth/job_checks.h"
#include "synth/morse_keyer.h"
#include "synth/morse_output.h"
#include "synth/output_path.h"
#include "synth/text_decoder.h"
#include "synth/text_reader.h"
#include "wave/wave_writer.h"

namespace tolvek {

namespace {

// A Morse file: begun (a WAV file with its provisional header), keyed, and finished for
// what it holds. After a FileFinishingError (such as the size limit) the file is finished
// too before the error goes on, so that it stays valid.
template <typename KeyAll>
void RenderMorseFile(MorseOutput& output, const GeneratorSettings& settings,
                     const KeyingStyle& style, KeyAll key_all) {
    // Must come before Begin, so that refused settings never start the output.
    CheckMorseSettings(settings);
    SampleSink& sink = output.Begin(settings.SampleRate);
    MorseKeyer keyer(sink, settings, style, output.SampleLimit());
    // Reads the count and the rate when called, not here, so it reports what was keyed up to that
    // moment.
    const auto finish = [&] { output.Finish(keyer.SampleCount(), settings.SampleRate); };
    try {
        // Errors other than FileFinishingError pass straight through without Finish being called.
        key_all(keyer);
    } catch (const FileFinishingError&) {
        finish();
        throw;
    }
    finish();
}

}  // namespace

void RenderString(MorseOutput& output, std::string_view text, const GeneratorSettings& settings,
                  const KeyingStyle& style) {
    RenderMorseFile(output, settings, style, [&](MorseKeyer& keyer) {
        TextDecoder decoder(style);
        for (const char c : text) {
            // char may be signed; the cast maps a byte such as 0xE9 to 233 instead of a negative
            // value.
            decoder.Feed(static_cast<std::uint8_t>(c), keyer);
        }
        decoder.Finish(keyer);
    });
}

std::int32_t ProgressPercentage(std::int64_t i, std::int64_t n) {
    if (n <= 0) {
        return 100;
    }
    const long double quotient = static_cast<long double>(i) / static_cast<long double>(n);
    const long double percent = quotient * 100.0L;
    // Halves go to the even number, so 1 of 8 (12.5) gives 12 and 3 of 8 (37.5) gives 38. The
    // clamp matters when i passes n, as it can if the text grows between the two passes.
    return static_cast<std::int32_t>(std::clamp(std::nearbyintl(percent), 0.0L, 100.0L));
}

void RenderString(const std::string& path, std::string_view text, const GeneratorSettings& settings,
                  const KeyingStyle& style) {
    WaveMorseOutput output(path);
    RenderString(output, text, settings, style);
}

void RenderTextFile(const std::string& text_path, MorseOutput& output,
                    const GeneratorSettings& settings, const EventPump& pump,
                    const ProgressSink& progress, const KeyingStyle& style) {
    RenderMorseFile(output, settings, style, [&](MorseKeyer& keyer) {
        TextReader text;
        text.Open(text_path);
        std::int64_t total = 0;
        while (!text.AtEnd()) {
            pump();
            text.ReadByte();
            ++total;
        }
        // Opens the text again to return to its start, since the counting pass has read to the
        // end.
        text.Open(text_path);
        TextDecoder decoder(style);
        std::int64_t i = 0;
        while (!text.AtEnd()) {
            pump();
            // Counted before the report, so the last byte reports 100 before it is keyed.
            ++i;
            progress(ProgressPercentage(i, total));
            decoder.Feed(text.ReadByte(), keyer);
        }
        decoder.Finish(keyer);
        text.Close();
    });
}

void RenderTextFile(const std::string& text_path, const std::string& output_path,
                    const GeneratorSettings& settings, const EventPump& pump,
                    const ProgressSink& progress, const KeyingStyle& style) {
    // Has to precede the output, so that a refusal comes before anything is made at output_path.
    CheckNotSameFile(text_path, output_path);
    WaveMorseOutput output(output_path);
    RenderTextFile(text_path, output, settings, pump, progress, style);
}

}  // namespace tolvek
