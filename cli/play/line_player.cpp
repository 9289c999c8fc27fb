/*
 * Keys a stream of lines into one continuous output. Keyer, decoder and pipeline are made once and
 * live through all lines, while the terminal's keys and their control are made anew for each line.
 * A line has its commands checked first and then goes byte by byte to the decoder, with stops and
 * keys looked at before each byte. The end of the input finishes the output as done, a quit leaves
 * it as it is, and any other exception drops the sound.
 */
#include "cli/play/line_player.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "cli/messages/failure_text.h"
#include "cli/pipeline/pipeline.h"
#include "cli/play/arriving_lines.h"
#include "cli/play/play_control.h"
#include "cli/play/playback_output.h"
#include "cli/play/playing_speed.h"
#include "cli/play/terminal_keys.h"
#include "synth/jobs/job_checks.h"
#include "synth/morse/keying_timing.h"
#include "synth/morse/morse_keyer.h"
#include "synth/text/command_check.h"
#include "synth/text/text_command.h"
#include "synth/text/text_decoder.h"

namespace tolvek::cli {

namespace {

// The view borrows the string's storage, so the string must outlive it and stay unchanged.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The line's "|" commands are sound, or the line is reported and left out.
bool CommandsSound(const std::string& line, const KeyingStyle& style, std::int32_t rate) {
    try {
        CheckTextCommands(BytesOf(line), style, rate);
        return true;
    } catch (const TextCommandError& error) {
        std::fprintf(stderr, "%s\n", FailureText(error).c_str());
        return false;
    }
}

}  // namespace

bool PlayLines(int fd, PulsePlayback& playback, GeneratorSettings settings, KeyingStyle style,
               const BandConditions& band) {
    // Converted before the check and before the keyer is made: 20 words per minute become Tempo
    // 100 with words_per_minute 0, so both work from the tempo.
    SpeedAsTempo(settings, style);
    CheckMorseSettings(settings);
    PlaybackOutput played(playback);
    // Each line's keys act through its own control; the job's own events are none.
    JobEvents quiet;
    Pipeline pipeline(played, band, settings, quiet);
    JobOutput& output = pipeline.output();
    SampleSink& sink = output.Begin(settings.SampleRate, std::nullopt);
    MorseKeyer keyer(sink, settings, style, output.SampleLimit());
    TextDecoder decoder(style, settings.SampleRate);
    ArrivingLines lines(fd);
    try {
        if (style.lead_in_ms > 0) {
            keyer.EmitPause(MillisecondsToSamples(settings.SampleRate, style.lead_in_ms));
        }
        while (const std::optional<std::string> line = lines.Next(playback)) {
            if (!CommandsSound(*line, style, settings.SampleRate)) {
                continue;
            }
            // Taken only once the line is complete and given up at the end of the round, before
            // lines.Next waits again. control points into keys, so it is declared after it and
            // destroyed first.
            const std::optional<TerminalKeys> keys = TerminalKeys::Take(fd);
            PlayControl control(playback, settings, keys ? &*keys : nullptr);
            for (const std::uint8_t byte : BytesOf(*line)) {
                control.Pump();
                decoder.Feed(byte, keyer);
            }
            // CR LF: a word gap in the window's charset and one line end in the extended one.
            decoder.Feed('\r', keyer);
            decoder.Feed('\n', keyer);
        }
        decoder.Finish(keyer);
        if (style.lead_out_ms > 0) {
            keyer.EmitPause(MillisecondsToSamples(settings.SampleRate, style.lead_out_ms));
        }
    } catch (const QuitRequested&) {
        // QuitRequested is thrown only after a drain, so there is nothing left to wait for or
        // drop. This handler must stand before the catch-all, which would pass the quit on as a
        // failure.
        return false;
    } catch (...) {
        played.FinishAfterFailure(settings.SampleRate);
        throw;
    }
    output.Finish(keyer.SampleCount(), settings.SampleRate, JobEnding::kDone);
    return true;
}

}  // namespace tolvek::cli
