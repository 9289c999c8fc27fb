// tolvek-cli: keys strings and text files as Morse code, or writes sine tones, into WAV
// files, byte for byte as the window's commands do.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/keying_options.h"
#include "cli/progress_bar.h"
#include "synth/errors.h"
#include "synth/generator_settings.h"
#include "synth/job_checks.h"
#include "synth/morse_jobs.h"
#include "synth/output_path.h"
#include "synth/sample_rate_text.h"
#include "synth/tone.h"
#include "wave/wave_writer.h"

namespace {

using tolvek::GeneratorSettings;

constexpr int kExitJobFailed = 1;
constexpr int kExitUsage = 2;

struct Options {
    std::int32_t tempo = tolvek::kDefaultTempo;
    std::int32_t pitch = tolvek::kDefaultPitch;
    std::int32_t volume = 80;
    std::string rate = std::to_string(tolvek::kDefaultSampleRate);
    std::int32_t seconds = tolvek::kDefaultSineSeconds;
    std::string output;
    std::string input;
    std::optional<bool> progress;
};

void AddSettingOptions(CLI::App& command, Options& options) {
    command.add_option("--tempo", options.tempo, "letters per minute")
        ->check(CLI::Range(10, 300))
        ->capture_default_str();
    command.add_option("--pitch", options.pitch, "tone frequency in Hz")
        ->check(CLI::Range(500, 2500))
        ->capture_default_str();
    command.add_option("--volume", options.volume, "volume in percent")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    command.add_option("--rate", options.rate, "sample rate in Hz, as the window's box reads it")
        ->capture_default_str();
}

// Settings for a job, or a usage error for a rate that no job can take.
GeneratorSettings SettingsFrom(const Options& options, bool sine) {
    GeneratorSettings settings;
    settings.Tempo = options.tempo;
    settings.Pitch = options.pitch;
    settings.Amplitude = tolvek::AmplitudeFromVolume(options.volume);
    settings.SineSeconds = options.seconds;
    try {
        settings.SampleRate = tolvek::SampleRateFromText(options.rate);
    } catch (const tolvek::ConversionError& error) {
        throw CLI::ValidationError("--rate", error.what());
    }
    if (settings.SampleRate <= 0) {
        throw CLI::ValidationError("--rate", "the sample rate must be greater than 0");
    }
    try {
        if (sine) {
            tolvek::CheckedSineSampleCount(settings);
        } else {
            tolvek::CheckMorseSettings(settings);
        }
    } catch (const tolvek::TolvekError& error) {
        throw CLI::ValidationError("--rate", error.what());
    }
    return settings;
}

void RenderText(const Options& options, const GeneratorSettings& settings,
                const tolvek::KeyingStyle& style) {
    const std::string output =
        options.output.empty() ? tolvek::TextOutputPath(options.input) : options.output;
    const bool show_progress = options.progress.value_or(::isatty(STDERR_FILENO) == 1);
    std::optional<tolvek::cli::ProgressBar> bar;
    if (show_progress) {
        bar.emplace(stderr);
    }
    tolvek::RenderTextFile(
        options.input, output, settings, [] {},
        [&bar](std::int32_t percent) {
            if (bar) {
                bar->Show(percent);
            }
        },
        style);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Keys text as Morse code, or writes a sine tone, into a mono 16-bit WAV file."};
    app.set_version_flag("--version", std::string(TOLVEK_VERSION));
    app.require_subcommand(1);
    Options options;
    tolvek::cli::KeyingOptions keying;

    CLI::App* string_command = app.add_subcommand("string", "key the bytes of TEXT");
    AddSettingOptions(*string_command, options);
    string_command->add_option("-o,--output", options.output, "the WAV file to write")->required();
    string_command->add_option("TEXT", options.input, "the text to key")->required();
    tolvek::cli::AddKeyingOptions(*string_command, keying);

    CLI::App* sine_command = app.add_subcommand("sine", "write a plain sine tone");
    AddSettingOptions(*sine_command, options);
    sine_command->add_option("--seconds", options.seconds, "length of the tone")
        ->check(CLI::Range(1, 100))
        ->capture_default_str();
    sine_command->add_option("-o,--output", options.output, "the WAV file to write")->required();

    CLI::App* text_command = app.add_subcommand("text", "key a text file");
    AddSettingOptions(*text_command, options);
    text_command->add_option("-o,--output", options.output,
                             "the WAV file to write (default: INPUT with the extension .wav)");
    text_command->add_option("INPUT", options.input, "the text file to key")->required();
    text_command->add_flag_callback(
        "--progress", [&] { options.progress = true; }, "show a progress bar on stderr");
    text_command->add_flag_callback(
        "--no-progress", [&] { options.progress = false; }, "show no progress bar");
    tolvek::cli::AddKeyingOptions(*text_command, keying);

    GeneratorSettings settings;
    tolvek::KeyingStyle style;
    try {
        app.parse(argc, argv);
        settings = SettingsFrom(options, sine_command->parsed());
        style = tolvek::cli::KeyingStyleFrom(keying, settings.Tempo);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : kExitUsage;
    }

    try {
        if (string_command->parsed()) {
            tolvek::RenderString(options.output, options.input, settings, style);
        } else if (sine_command->parsed()) {
            tolvek::RenderSineTone(options.output, settings, tolvek::EventPump{});
        } else {
            RenderText(options, settings, style);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", tolvek::ErrorBoxText(error.what()).c_str());
        return kExitJobFailed;
    }
    return 0;
}
