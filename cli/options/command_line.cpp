/*
 * Builds the whole command line of the program and parses it into one ParsedOptions record. The
 * constructor first fills that record with defaults, then adds the commands, whose options are
 * bound to its fields; several commands share the same fields, which works because exactly one
 * command is accepted per run. Parse lets the library write the fields and then notes which
 * command was used. Rules that join several options, such as a filter against the rate, are left
 * to the functions that later turn the parsed groups into settings.
 */
#include "cli/options/command_line.h"

#include "cli/messages/app_language.h"
#include "cli/messages/i18n.h"
#include "cli/messages/version_text.h"
#include "cli/options/option_checks.h"
#include "cli/process/usable_cores.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

namespace {

// The help text of --jobs names this bound in words, so the two must change together.
constexpr int kMostJobs = 256;

// capture_default_str copies the bound field's present value into the help, so the defaults must
// already be in options when this runs.
void AddSettingOptions(CLI::App& command, ParsedOptions& options) {
    command.add_option("--tempo", options.tempo, Tr("letters per minute, 10 to 500"))
        ->check(InRange(10, 500))
        ->capture_default_str();
    // The true upper limit is half the sample rate, which is still unread text in another option
    // here, so this check can only be a coarse one.
    command
        .add_option("--pitch", options.pitch,
                    Tr("tone frequency in Hz: 500 to 2500 (the window's) at any sample rate, "
                       "else from 100 to below half the sample rate"))
        ->check(AtLeast(100, 1'000'000))
        ->capture_default_str();
    command.add_option("--volume", options.volume, Tr("volume in percent, 0 to 100"))
        ->check(InRange(0, 100))
        ->capture_default_str();
    // Bound as text and taken without a check here; reading it as a number is left for after the
    // parse.
    command
        .add_option("--rate", options.rate, Tr("sample rate in Hz, as the window's box reads it"))
        ->capture_default_str();
}

// Every command encodes: an MP3 file's segments, and the files of texts, on up to N encoders.
void AddJobsOption(CLI::App& command, ParsedOptions& options) {
    command
        .add_option("--jobs", options.jobs,
                    Tr("encoders at work at once, 1 to 256: on an MP3 file's segments and on "
                       "the files of texts (default: the cores this process may use)"))
        ->check(InRange(1, kMostJobs))
        ->type_name("N");
}

// A command with the options every command has.
CLI::App& AddCommand(CLI::App& app, const char* name, const char* help, ParsedOptions& options) {
    // The reference stays good after the return, since the app owns its subcommands.
    CLI::App& added = *app.add_subcommand(name, help);
    added.group(Tr("Subcommands"));
    AddSettingOptions(added, options);
    AddFormatOptions(added, options.output_options);
    AddJobsOption(added, options);
    return added;
}

// -o, or --play, which then needs no -o and takes none.
void AddOutputOrPlay(CLI::App& command, ParsedOptions& options, const char* help) {
    // Neither option is required, so a command given neither passes the parse with an empty output
    // and play false, and the caller must settle what that means.
    CLI::Option* output =
        command.add_option("-o,--output", options.output, help)->check(NonEmptyName());
    command
        .add_flag("--play", options.play,
                  Tr("play the sound on the sound server instead of writing a file"))
        ->excludes(output);
}

// The keying and the band conditions of every command that keys Morse code.
void AddMorseOptions(CLI::App& command, ParsedOptions& options) {
    // Must follow AddSettingOptions on the same command, because --wpm looks up --tempo there to
    // exclude it.
    AddKeyingOptions(command, options.keying);
    AddBandOptions(command, options.band);
}

}  // namespace

// The options and the progress callbacks hold addresses inside this object, so it has to stay in
// place from here on. The help texts pass through Tr as they are added, which fixes their language
// at construction.
CommandLine::CommandLine(const char* version)
    : app_(Tr("Keys text as Morse code, or writes a sine tone, into a mono 16-bit WAV file, or "
              "into FLAC, Ogg Vorbis, Ogg Opus or MP3."),
           "tolvek-cli") {
    // The window's defaults, from the settings record itself.
    const GeneratorSettings defaults;
    // These assignments must precede the first AddCommand, or the help would show the zeros and
    // the empty rate of a fresh ParsedOptions. The volume is the one default written here as a
    // number besides the job count, which depends on the machine.
    options_.tempo = defaults.Tempo;
    options_.pitch = defaults.Pitch;
    options_.volume = 80;
    options_.rate = std::to_string(defaults.SampleRate);
    options_.seconds = defaults.SineSeconds;
    options_.jobs = UsableCores();

    SpeakRunLanguage(app_);
    app_.set_version_flag("--version", VersionText("tolvek-cli", version),
                          Tr("print the version and the licence and exit"));
    // Exactly one command: none or two is a parse error.
    app_.require_subcommand(1);

    CLI::App& string_command = AddCommand(app_, "string", Tr("key the bytes of TEXT"), options_);
    AddOutputOrPlay(string_command, options_, Tr("the file to write; - for standard output"));
    // Bound to a vector, so unquoted words after the options are collected one by one and not
    // refused as extras.
    string_command
        .add_option("TEXT", options_.words,
                    Tr("the text to key; several words are joined by single spaces"))
        ->required();
    AddMorseOptions(string_command, options_);

    CLI::App& sine_command = AddCommand(app_, "sine", Tr("write a plain sine tone"), options_);
    sine_command
        .add_option("--seconds", options_.seconds, Tr("length of the tone in seconds, 1 to 100"))
        ->check(InRange(1, 100))
        ->capture_default_str();
    AddOutputOrPlay(sine_command, options_, Tr("the file to write; - for standard output"));

    CLI::App& text_command =
        AddCommand(app_, "text", Tr("key text files and EPUB books"), options_);
    AddTextOutputOptions(text_command, options_.output_options);
    AddOutputOrPlay(text_command, options_,
                    Tr("the file to write (default: INPUT with the format's extension); - for "
                       "standard output"));
    text_command
        .add_option("INPUT", options_.inputs,
                    Tr("the text files or EPUB books (.epub) to key; - for stdin"))
        ->required();
    // Callbacks write an optional, which leaves three states: a bar asked for, a bar refused, and
    // neither flag given, for the caller to decide.
    text_command.add_flag_callback(
        "--progress", [this] { options_.progress = true; }, Tr("show a progress bar on stderr"));
    text_command.add_flag_callback(
        "--no-progress", [this] { options_.progress = false; }, Tr("show no progress bar"));
    AddMorseOptions(text_command, options_);
    AddSpeechOptions(text_command, options_.speech);

    CLI::App& practice_command =
        AddCommand(app_, "practice",
                   Tr("write a lesson of random groups, words or callsigns, and its answer key "
                      "as text beside it"),
                   options_);
    AddOutputOrPlay(practice_command, options_, Tr("the file to write; - for standard output"));
    AddPracticeOptions(practice_command, options_.practice);
    AddMorseOptions(practice_command, options_);
    AddSpeechOptions(practice_command, options_.speech);

    // Made without AddCommand, since it writes no file: it takes no output, format or job options,
    // only the settings and the keying.
    CLI::App& play_command = *app_.add_subcommand(
        "play", Tr("plays the lines of standard input on the sound server, each as it comes"));
    play_command.group(Tr("Subcommands"));
    AddSettingOptions(play_command, options_);
    AddMorseOptions(play_command, options_);

    // A command's own help flag is made before it takes the program's option group.
    for (CLI::App* command : app_.get_subcommands({})) {
        // The empty filter in the loop above yields every subcommand defined; a call without an
        // argument would yield those parsed, and there are none yet.
        command->get_help_ptr()->group(Tr("Options"));
    }
}

// When the parse throws, the lines after it do not run, so command and rate_given keep their
// initial values and must not be relied on.
void CommandLine::Parse(int argc, char** argv) {
    app_.parse(argc, argv);
    // The names must match those given to the constructor's subcommands: got_subcommand throws for
    // a name it does not know, and a command left out of this table would pass as kString.
    const std::pair<const char*, Command> commands[] = {{"string", Command::kString},
                                                        {"sine", Command::kSine},
                                                        {"text", Command::kText},
                                                        {"practice", Command::kPractice},
                                                        {"play", Command::kPlay}};
    for (const auto& [name, command] : commands) {
        if (app_.got_subcommand(name)) {
            options_.command = command;
            // The rate field holds text either way, so only the count tells a given --rate from
            // the default, even when both are the same number.
            options_.rate_given = app_.get_subcommand(name)->count("--rate") > 0;
        }
    }
}

}  // namespace tolvek::cli
