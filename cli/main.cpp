// tolvek-cli: keys strings and text files as Morse code, or writes sine tones, into WAV
// files byte for byte as the window's commands do, or into FLAC, Ogg, Opus and MP3 files.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/app_language.h"
#include "cli/band_options.h"
#include "cli/broken_pipe.h"
#include "cli/cli_jobs.h"
#include "cli/core_message.h"
#include "cli/failure_text.h"
#include "cli/i18n.h"
#include "cli/keying_options.h"
#include "cli/left_out_report.h"
#include "cli/option_checks.h"
#include "cli/output_options.h"
#include "cli/pitch_rule.h"
#include "cli/practice.h"
#include "cli/practice_options.h"
#include "cli/standard_streams.h"
#include "cli/stop_signal.h"
#include "cli/text_runner.h"
#include "cli/usable_cores.h"
#include "cli/usage_error_text.h"
#include "cli/version_text.h"
#include "synth/jobs/job_checks.h"
#include "synth/settings/errors.h"
#include "synth/settings/generator_settings.h"
#include "synth/settings/sample_rate_text.h"
#include "synth/text/left_out_scan.h"
#include "synth/tone/tone.h"

namespace {

using tolvek::GeneratorSettings;

constexpr int kExitJobFailed = 1;
// Given for each parse error that is not a success, whatever number CLI11 has for it.
constexpr int kExitUsage = 2;
// A stopped run exits with this plus the signal's number, as shells show it: 128 + 2 = 130 for
// SIGINT.
constexpr int kExitSignalBase = 128;
constexpr int kMostJobs = 256;

// The window's defaults, from the settings record itself.
const GeneratorSettings kDefaults;

// One record serves all four commands. Their options are bound to these fields by reference, so it
// must outlive app.parse(), and a field whose option the chosen command lacks keeps its default:
// the string command leaves seconds alone, for example.
struct Options {
    std::int32_t tempo = kDefaults.Tempo;
    std::int32_t pitch = kDefaults.Pitch;
    std::int32_t volume = 80;
    // Kept as text because SampleRateFromText() reads it later, in SettingsFrom(), where a rate it
    // cannot read is answered with the core's own message.
    std::string rate = std::to_string(kDefaults.SampleRate);
    std::int32_t seconds = kDefaults.SineSeconds;
    std::string output;
    std::vector<std::string> words;
    std::vector<std::string> inputs;
    // Empty until one of the two progress flags is given; main() then decides by whether stderr is
    // a terminal.
    std::optional<bool> progress;
    int jobs = tolvek::cli::UsableCores();
};

void AddSettingOptions(CLI::App& command, Options& options) {
    using tolvek::cli::InRange;
    using tolvek::cli::Tr;
    command.add_option("--tempo", options.tempo, Tr("letters per minute, 10 to 500"))
        ->check(InRange(10, 500))
        ->capture_default_str();
    // A check here sees the pitch alone, and the options may come in any order. The limit that
    // hangs on the sample rate therefore waits for CheckPitch() in SettingsFrom(), when both are
    // known.
    command
        .add_option("--pitch", options.pitch,
                    Tr("tone frequency in Hz: 500 to 2500 (the window's) at any sample rate, "
                       "else from 100 to below half the sample rate"))
        ->check(tolvek::cli::AtLeast(100, 1'000'000))
        ->capture_default_str();
    command.add_option("--volume", options.volume, Tr("volume in percent, 0 to 100"))
        ->check(InRange(0, 100))
        ->capture_default_str();
    command
        .add_option("--rate", options.rate, Tr("sample rate in Hz, as the window's box reads it"))
        ->capture_default_str();
}

// Every command encodes: an MP3 file's segments, and the files of texts, on up to N encoders.
void AddJobsOption(CLI::App& command, Options& options) {
    using tolvek::cli::Tr;
    command
        .add_option("--jobs", options.jobs,
                    Tr("encoders at work at once, 1 to 256: on an MP3 file's segments and on "
                       "the files of texts (default: the cores this process may use)"))
        ->check(tolvek::cli::InRange(1, kMostJobs))
        ->type_name("N");
}

// A usage error for what a job refuses before it begins, with its own message.
template <typename Check>
void RefuseAsUsage(const char* option, Check check) {
    // CLI::ValidationError is a CLI::ParseError, so what is thrown here reaches the handler around
    // app.parse() and ends with kExitUsage, provided the call is made inside that try. Exceptions
    // other than TolvekError pass through unchanged.
    try {
        check();
    } catch (const tolvek::TolvekError& error) {
        throw CLI::ValidationError(option, tolvek::cli::CoreMessage(error));
    }
}

// The words of the string command keyed as one text, joined by single spaces.
std::string JoinedWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // Compares addresses, not texts, so a later word equal to the first still gets its space:
        // "a", "a", "b" gives "a a b". An empty word also keeps its space.
        if (&word != &words.front()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

// Settings for a job, or a usage error for a rate that no job can take.
GeneratorSettings SettingsFrom(const Options& options, bool sine) {
    // Starts from the record's defaults; the fields not set below keep them.
    GeneratorSettings settings;
    settings.Tempo = options.tempo;
    settings.Pitch = options.pitch;
    settings.Amplitude = tolvek::AmplitudeFromVolume(options.volume);
    settings.SineSeconds = options.seconds;
    try {
        settings.SampleRate = tolvek::SampleRateFromText(options.rate);
    } catch (const tolvek::ConversionError& error) {
        throw CLI::ValidationError("--rate", tolvek::cli::CoreMessage(error));
    }
    // Settled before CheckPitch() weighs the pitch against the rate. It holds for a sine as well,
    // which skips the Morse check further down.
    if (settings.SampleRate <= 0) {
        throw CLI::ValidationError("--rate",
                                   tolvek::cli::Tr("the sample rate must be greater than 0"));
    }
    tolvek::cli::CheckPitch(settings.Pitch, settings.SampleRate);
    // A sine's own check depends on the output format, which is not known here; main() makes it
    // once the output is chosen.
    if (!sine) {
        RefuseAsUsage("--rate", [&] { tolvek::CheckMorseSettings(settings); });
    }
    return settings;
}

// The exit code tells the caller which signal ended the run, while the message is made from what
// the job had noted in record.
int ReportStop(const tolvek::cli::StopError& stop, const tolvek::cli::WrittenFile& record) {
    std::fprintf(stderr, "%s\n", tolvek::cli::StopMessage(record).c_str());
    return kExitSignalBase + stop.signal_number();
}

}  // namespace

int main(int argc, char** argv) {
    namespace cli = tolvek::cli;
    using cli::Tr;
    // Taken before anything else is opened. Its output_open and input_open are asked later, before
    // a job uses either stream.
    const cli::StandardStreams streams = cli::HoldStandardStreams();
    // Must come before the first Tr(): the help texts are translated while the options are added,
    // not when they are printed.
    cli::UseLocaleLanguage();
    CLI::App app{
        Tr("Keys text as Morse code, or writes a sine tone, into a mono 16-bit WAV file, or "
           "into FLAC, Ogg Vorbis, Ogg Opus or MP3."),
        "tolvek-cli"};
    cli::SpeakRunLanguage(app);
    app.set_version_flag("--version", cli::VersionText("tolvek-cli", TOLVEK_VERSION),
                         Tr("print the version and the licence and exit"));
    // Exactly one command is required, so where string, practice and sine are ruled out below, the
    // command is text.
    app.require_subcommand(1);
    Options options;
    cli::OutputOptions output_options;
    cli::KeyingOptions keying;
    cli::BandOptions band;
    cli::PracticeOptions practice;

    CLI::App* string_command = app.add_subcommand("string", Tr("key the bytes of TEXT"));
    string_command->group(Tr("Subcommands"));
    AddSettingOptions(*string_command, options);
    cli::AddFormatOptions(*string_command, output_options);
    AddJobsOption(*string_command, options);
    string_command
        ->add_option("-o,--output", options.output, Tr("the file to write; - for standard output"))
        ->required()
        ->check(cli::NonEmptyName());
    string_command
        ->add_option("TEXT", options.words,
                     Tr("the text to key; several words are joined by single spaces"))
        ->required();
    cli::AddKeyingOptions(*string_command, keying);
    cli::AddBandOptions(*string_command, band);

    CLI::App* sine_command = app.add_subcommand("sine", Tr("write a plain sine tone"));
    sine_command->group(Tr("Subcommands"));
    AddSettingOptions(*sine_command, options);
    cli::AddFormatOptions(*sine_command, output_options);
    AddJobsOption(*sine_command, options);
    sine_command
        ->add_option("--seconds", options.seconds, Tr("length of the tone in seconds, 1 to 100"))
        ->check(cli::InRange(1, 100))
        ->capture_default_str();
    sine_command
        ->add_option("-o,--output", options.output, Tr("the file to write; - for standard output"))
        ->required()
        ->check(cli::NonEmptyName());

    CLI::App* text_command = app.add_subcommand("text", Tr("key text files"));
    text_command->group(Tr("Subcommands"));
    AddSettingOptions(*text_command, options);
    cli::AddFormatOptions(*text_command, output_options);
    AddJobsOption(*text_command, options);
    cli::AddTextOutputOptions(*text_command, output_options);
    text_command
        ->add_option("-o,--output", options.output,
                     Tr("the file to write (default: INPUT with the format's extension); - for "
                        "standard output"))
        ->check(cli::NonEmptyName());
    text_command->add_option("INPUT", options.inputs, Tr("the text files to key; - for stdin"))
        ->required();
    // Both flags write to the optional instead of binding a bool, so that "neither was given"
    // stays apart from "no".
    text_command->add_flag_callback(
        "--progress", [&] { options.progress = true; }, Tr("show a progress bar on stderr"));
    text_command->add_flag_callback(
        "--no-progress", [&] { options.progress = false; }, Tr("show no progress bar"));
    cli::AddKeyingOptions(*text_command, keying);
    cli::AddBandOptions(*text_command, band);

    CLI::App* practice_command = app.add_subcommand(
        "practice", cli::Tr("write a lesson of random groups, words or callsigns, and its "
                            "answer key as text beside it"));
    AddSettingOptions(*practice_command, options);
    cli::AddFormatOptions(*practice_command, output_options);
    AddJobsOption(*practice_command, options);
    practice_command->group(Tr("Subcommands"));
    practice_command
        ->add_option("-o,--output", options.output, Tr("the file to write; - for standard output"))
        ->required()
        ->check(cli::NonEmptyName());
    cli::AddPracticeOptions(*practice_command, practice);
    cli::AddKeyingOptions(*practice_command, keying);
    cli::AddBandOptions(*practice_command, band);
    // A command's own help flag is made before it takes the program's option group.
    for (CLI::App* command : app.get_subcommands({})) {
        command->get_help_ptr()->group(Tr("Options"));
    }

    GeneratorSettings settings;
    std::vector<cli::PlannedText> texts;
    cli::OutputChoice choice;
    tolvek::KeyingStyle style;
    cli::LessonPlan lesson_plan;
    std::string key_path;
    bool to_standard_output = false;
    // The planning and checks share the try with app.parse(): a ValidationError from any of them
    // is answered like a wrong command line, before a job has begun.
    try {
        app.parse(argc, argv);
        // Must be asked before the next line replaces the name it compares.
        to_standard_output = options.output == cli::kStandardOutputName;
        options.output = cli::OutputPathOf(options.output);
        practice.key = cli::OutputPathOf(practice.key);
        // The settings come first because the keying style needs their tempo, and the band
        // conditions and the output choice need them too.
        settings = SettingsFrom(options, sine_command->parsed());
        style = cli::KeyingStyleFrom(keying, settings.Tempo);
        output_options.band = cli::BandConditionsFrom(band, settings);
        if (practice_command->parsed()) {
            lesson_plan = cli::PlanLesson(practice);
            key_path = cli::KeyPathFor(options.output, practice);
            // An empty name means that no word file is read, and "-" is standard input; neither is
            // a file that the output could overwrite.
            if (!lesson_plan.words_file.empty() && lesson_plan.words_file != "-") {
                cli::RefuseOutputOverInput("--words", options.output, lesson_plan.words_file);
            }
            cli::CheckKeyable(lesson_plan, settings, style);
        }
        if (text_command->parsed()) {
            // Text files get a plan for each, with its own output; the other commands write one
            // sound file and need a single choice.
            texts =
                cli::PlanTexts(options.inputs, options.output, output_options, settings.SampleRate);
        } else {
            choice = cli::ChooseOutput(options.output, output_options, settings.SampleRate);
        }
        // Only a WAV file's header limits a tone's length; the format's rates are told first.
        if (sine_command->parsed() && choice.format == cli::OutputFormat::Wav) {
            // Only the refusal matters here; the count itself is dropped.
            RefuseAsUsage("--rate", [&] { tolvek::CheckedSineSampleCount(settings); });
        }
    } catch (const CLI::ParseError& error) {
        // CLI11 raises help and version requests as parse errors too, and exit() prints them and
        // returns 0. Its codes for real errors are folded into one: a ValidationError's 105
        // becomes 2.
        const int code = app.exit(error);
        return code == 0 ? 0 : kExitUsage;
    }

    // A note only, and the run goes on. It goes to stderr because standard output may be carrying
    // the sound.
    if (const std::string note = cli::AliasNote(settings.Pitch, settings.SampleRate);
        !note.empty()) {
        std::fprintf(stderr, "%s\n", note.c_str());
    }
    cli::InstallStopHandlers();
    // Declared outside the try so that the handlers below can still read what the job noted: the
    // stop message is made from it, and its path names the output in a failure.
    cli::WrittenFile record;
    try {
        if (to_standard_output && !streams.output_open) {
            throw tolvek::JobRefusedError(Tr("Standard output is closed"));
        }
        if (string_command->parsed()) {
            const std::string text = JoinedWords(options.words);
            // The text is scanned before keying, so that --strict can refuse it before the output
            // is begun. The same result is reported after KeyString(), and so only if that
            // succeeded.
            const tolvek::LeftOutCharacters left_out =
                tolvek::LeftOutOf({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                  style, settings.SampleRate);
            cli::RefuseLeftOut("TEXT", left_out, style, keying.strict);
            cli::KeyString(options.output, text, settings, style, choice, options.jobs, record);
            cli::TellLeftOut("TEXT", left_out, style);
        } else if (practice_command->parsed()) {
            // Comes before the lesson is drawn, so that a target that is refused is told before
            // standard input is read for words.
            cli::CheckLessonTargets(key_path, options.output, record);
            std::string lesson;
            // A failure in here belongs to the word list and not to the output, so it is caught
            // apart and named by the list's file: "words.txt: " stands before the message, with no
            // output path given.
            try {
                if (lesson_plan.words_file == "-" && !streams.input_open) {
                    throw tolvek::JobRefusedError(Tr("Standard input is closed"));
                }
                lesson = cli::DrawLesson(lesson_plan, output_options.band.seed, settings, style);
            } catch (const cli::StopError&) {
                // Passed on to the outer handler, so that a stop ends with the signal's exit code
                // and not as a failure of the word list.
                throw;
            } catch (const tolvek::TolvekError& error) {
                std::fprintf(stderr, "%s\n",
                             cli::FailureText(error, {}, lesson_plan.words_file + ": ").c_str());
                return kExitJobFailed;
            }
            // The scan needs the finished lesson, which exists only now. It is reported under the
            // key file's name, and before keying, unlike the string command's.
            const tolvek::LeftOutCharacters left_out = tolvek::LeftOutOf(
                {reinterpret_cast<const std::uint8_t*>(lesson.data()), lesson.size()}, style,
                settings.SampleRate);
            cli::RefuseLeftOut(key_path, left_out, style, keying.strict);
            cli::TellLeftOut(key_path, left_out, style);
            cli::KeyLesson(lesson, key_path, options.output, settings, style, choice, options.jobs,
                           record);
        } else if (sine_command->parsed()) {
            cli::WriteSine(options.output, settings, choice, options.jobs, record);
        } else {
            // The terminal test is only the fallback: a flag given on the command line wins, even
            // when stderr is redirected.
            const bool show_progress = options.progress.value_or(::isatty(STDERR_FILENO) == 1);
            // Returns from inside the try, so false becomes exit code 1 without passing the
            // handlers below, while an exception still reaches them.
            return cli::KeyTexts(texts, settings, style, output_options.parts, show_progress,
                                 options.jobs, streams, record, keying.strict)
                       ? 0
                       : kExitJobFailed;
        }
    } catch (const cli::StopError& stop) {
        return ReportStop(stop, record);
    } catch (const std::exception& error) {
        // A stop can arrive while another failure is on its way here. It is asked for once more,
        // and a pending one is reported in place of that failure, with the signal's exit code.
        try {
            cli::ThrowIfStopRequested();
        } catch (const cli::StopError& stop) {
            return ReportStop(stop, record);
        }
        // Tested after the stop and ahead of the message, so a stop request takes precedence over
        // a broken pipe.
        if (cli::IsBrokenPipe(error)) {
            cli::EndByBrokenPipe();
        }
        // FailureText() puts the path before an I/O error only, and leaves it out while it is
        // empty.
        std::fprintf(stderr, "%s\n", cli::FailureText(error, record.path).c_str());
        return kExitJobFailed;
    }
    return 0;
}
