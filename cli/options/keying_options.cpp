/*
 * Declares the options for how text is keyed and turns them into a KeyingStyle. AddKeyingOptions
 * only binds and checks single values, leaving fields empty or 0 where nothing was given.
 * KeyingStyleFrom, called after the parse, uses that to pick defaults that depend on other options
 * and to refuse combinations that do not go together, with CLI::ValidationError naming the option
 * at fault. The on-air options follow the same two steps through AddOnAirOptions and
 * WithOnAirOptions.
 */
#include "cli/options/keying_options.h"

#include "cli/files/map_file.h"
#include "cli/messages/i18n.h"
#include "cli/options/option_checks.h"

namespace tolvek::cli {

namespace {

constexpr const char* kGroup = TrLater("Keying for learners");

// A tempo in letters per minute as words per minute, a fifth of it: 103 gives "20.6".
std::string WordsPerMinuteText(std::int32_t tempo) {
    // Each letter per minute left over is a fifth of a word, two tenths, so one decimal is exact:
    // 103 leaves 3, which gives the 6, while 100 leaves none and gives "20".
    const std::string whole = std::to_string(tempo / 5);
    return tempo % 5 == 0 ? whole : whole + "." + std::to_string(tempo % 5 * 2);
}

}  // namespace

// The command must already have --tempo, since get_option throws for an unknown name. As with the
// band options, the bound record has to outlive the command.
void AddKeyingOptions(CLI::App& command, KeyingOptions& options) {
    command
        .add_option("--wpm", options.words_per_minute,
                    Tr("speed in words per minute (2 to 100) by the PARIS standard, instead of "
                       "--tempo: the dit lasts 1.2 / N seconds, and the gaps are standard unless "
                       "--spacing says otherwise, so that PARIS takes 50 units"))
        ->type_name("N")
        ->check(InRange(2, 100))
        ->excludes(command.get_option("--tempo"))
        ->group(Tr(kGroup));
    // No default is written into the field: an empty string means the user chose nothing, and
    // KeyingStyleFrom then picks the gaps by whether a speed in words was given.
    command
        .add_option("--spacing", options.spacing,
                    Tr("the gaps: 'window' as the window keys them, 4 units between letters "
                       "and 11 between words (the default with --tempo); 'standard' the "
                       "international 1 between dits and dahs, 3 between letters, 7 between "
                       "words (the default with --wpm and --farnsworth)"))
        ->transform(OneOf({"window", "standard"}))
        ->group(Tr(kGroup));
    // Only the fixed range is checked here. The letter speed it must stay below comes from --wpm
    // or --tempo, so KeyingStyleFrom compares them.
    command
        .add_option("--farnsworth", options.farnsworth_wpm,
                    Tr("Farnsworth practice: letters keyed at full speed with standard "
                       "spacing, the gaps between letters and words stretched so that the text "
                       "comes at S words per minute (below the letter speed)"))
        ->type_name("S")
        ->check(InRange(2, 100))
        ->group(Tr(kGroup));
    command
        .add_option("--ramp", options.ramp_ms,
                    Tr("soft edges: every dit and dah rises and falls over MS milliseconds (0 "
                       "to 20, default 0 = hard keying); 5 takes away the clicks"))
        ->type_name("MS")
        ->check(InRange(0, 20))
        ->group(Tr(kGroup));
    command
        .add_option("--charset", options.charset,
                    Tr("'window' (default) the window's letters, digits and signs; 'extended' "
                       "adds Ä Ö Ü ß É À Ñ Å Ç È Ð Þ Ĉ Ĝ Ĥ Ĵ Ŝ Ŭ ! & _ $, keys other letters and "
                       "signs as an operator does (ï as I, “ as \", € as EUR) and the prosigns "
                       "in angle brackets such as <AR>, <SK>, <BT>, <KN>"))
        ->transform(OneOf({"window", "extended"}))
        ->group(Tr(kGroup));
    command
        .add_option("--encoding", options.encoding,
                    Tr("how --charset extended reads the text: 'utf-8' (default) or 'latin-1'"))
        ->transform(OneOf({"utf-8", "latin-1"}))
        ->group(Tr(kGroup));
    // Only the name is taken here; the file is opened in KeyingStyleFrom, so a bad row is reported
    // after the parse.
    command
        .add_option("--map", options.map_file,
                    Tr("rows for --charset extended's mapping of characters without a code, "
                       "before its own: one a line, the character (or U+20AC), white space, "
                       "what it keys; e.g. a line \"ø OE\""))
        ->type_name("FILE")
        ->group(Tr(kGroup));
    command
        .add_flag("--strict", options.strict,
                  Tr("refuse a text that has characters without a Morse code or bytes not "
                     "valid in its encoding, before any file is made, instead of telling them "
                     "and leaving them out"))
        ->group(Tr(kGroup));
    // Left empty when not given, so that a given 'gap' can be told from the default and refused
    // without --charset extended.
    command
        .add_option("--paragraph", options.paragraph,
                    Tr("what --charset extended keys for a blank line: 'gap' (default) one more "
                       "word gap, 'bt' the prosign <BT> (-...-); every line end and tab keys "
                       "a word gap; e.g. --paragraph bt"))
        ->transform(OneOf({"gap", "bt"}))
        ->group(Tr(kGroup));
    command
        .add_flag("--commands", options.commands,
                  Tr("read ebook2cw's commands in the text: |wN speed, |eN Farnsworth speed "
                     "(0 for none), |fN pitch in Hz, |vN volume in percent, |SN silence in "
                     "milliseconds, e.g. \"|w25 |f600 CQ\""))
        ->group(Tr(kGroup));
    command
        .add_option("--word-space", options.word_space,
                    Tr("N more units of silence in every word gap (0 to 50, default 0); e.g. "
                       "--word-space 4 --spacing standard leaves 11 units between words"))
        ->type_name("N")
        ->check(InRange(0, 50))
        ->group(Tr(kGroup));
    command
        .add_option("--lead-in", options.lead_in_ms,
                    Tr("MS milliseconds of silence before the first tone (0 to 60000, "
                       "default 0); e.g. --lead-in 1000"))
        ->type_name("MS")
        ->check(InRange(0, 60'000))
        ->group(Tr(kGroup));
    command
        .add_option("--lead-out", options.lead_out_ms,
                    Tr("MS milliseconds of silence after the last tone's gap (0 to 60000, "
                       "default 0); e.g. --lead-out 2000"))
        ->type_name("MS")
        ->check(InRange(0, 60'000))
        ->group(Tr(kGroup));
    // In the help's example half an hour holds six spans of 5 minutes, so six rises take 15 to 21.
    command
        .add_option("--qrq", options.qrq_minutes,
                    Tr("rising speed: 1 word per minute faster after every MINUTES minutes of "
                       "sound (1 to 600), each rise at the next character, up to 100 words per "
                       "minute; e.g. --qrq 5 --wpm 15 keys 21 words per minute after half an "
                       "hour"))
        ->type_name("MINUTES")
        ->check(InRange(1, 600))
        ->group(Tr(kGroup));
    AddOnAirOptions(command, options.on_air);
}

// The tempo in letters per minute is used only as the limit for --farnsworth when --wpm is absent;
// it is not stored in the style. A speed of 0 means not given, which the options' lower bound of 2
// keeps unambiguous.
KeyingStyle KeyingStyleFrom(const KeyingOptions& options, std::int32_t tempo) {
    KeyingStyle style;
    style.words_per_minute = options.words_per_minute;
    style.ramp_ms = options.ramp_ms;
    // Words per minute count PARIS in standard gaps; --tempo keys the window's unless told.
    const bool counts_words = options.words_per_minute != 0 || options.farnsworth_wpm != 0;
    // A given --spacing wins over the speed options: --wpm 20 alone keys standard gaps, --wpm 20
    // --spacing window keeps the window's, and --tempo alone keys the window's too.
    style.spacing = options.spacing == "standard" || (options.spacing.empty() && counts_words)
                        ? Spacing::kStandard
                        : Spacing::kWindow;
    // An empty choice falls to the second branch here and in the next two lines, which gives the
    // defaults the help names: window, utf-8 and gap.
    style.charset = options.charset == "extended" ? Charset::kExtended : Charset::kWindow;
    style.encoding = options.encoding == "latin-1" ? TextEncoding::kLatin1 : TextEncoding::kUtf8;
    style.paragraph_bt = options.paragraph == "bt";
    style.commands = options.commands;
    style.extra_word_units = options.word_space;
    style.lead_in_ms = options.lead_in_ms;
    style.lead_out_ms = options.lead_out_ms;
    style.qrq_minutes = options.qrq_minutes;
    // Tests whether the option was given, not its value, so even --paragraph gap is refused with
    // the window's charset, where it would have no effect. The encoding below is treated the same
    // way.
    if (!options.paragraph.empty() && style.charset != Charset::kExtended) {
        throw CLI::ValidationError("--paragraph",
                                   Tr("only --charset extended keys line ends and paragraphs"));
    }
    if (!options.encoding.empty() && style.charset != Charset::kExtended) {
        throw CLI::ValidationError("--encoding", Tr("only --charset extended reads an encoding"));
    }
    if (!options.map_file.empty()) {
        // Comes before the file is read, so a wrong charset is told even when the file could not
        // be read either.
        if (style.charset != Charset::kExtended) {
            throw CLI::ValidationError("--map", Tr("only --charset extended reads a map"));
        }
        try {
            style.map_rows = ReadMapFile(options.map_file);
        } catch (const MapFileError& error) {
            throw CLI::ValidationError(
                "--map", error.line() == 0
                             ? Format("%s: %s", options.map_file.c_str(), error.what())
                             : Format(Tr("%s, line %lld: %s"), options.map_file.c_str(),
                                      static_cast<long long>(error.line()), error.what()));
        }
    }
    if (options.farnsworth_wpm != 0) {
        // Only a written 'window' can conflict: with --spacing left out, the Farnsworth speed
        // itself has already chosen standard gaps above.
        if (options.spacing == "window") {
            throw CLI::ValidationError("--farnsworth", Tr("Farnsworth keys standard spacing, not "
                                                          "--spacing window"));
        }
        // Both speeds are brought to letters per minute, five to a word, so that the comparison
        // needs no rounding: --wpm 20 becomes 100.
        const std::int32_t letter_tempo =
            options.words_per_minute != 0 ? 5 * options.words_per_minute : tempo;
        // An equal speed is refused too, as it would leave nothing to stretch. At --tempo 103, a
        // Farnsworth speed of 20 gives 100 and passes, while 21 gives 105 and fails with the limit
        // told as 20.6.
        if (5 * options.farnsworth_wpm >= letter_tempo) {
            throw CLI::ValidationError(
                "--farnsworth", Format(Tr("must be below the letter speed of %s words per minute"),
                                       WordsPerMinuteText(letter_tempo).c_str()));
        }
        style.farnsworth_wpm = options.farnsworth_wpm;
    }
    // Comes last, so the on-air options are applied to a style whose other fields are already set
    // and checked.
    return WithOnAirOptions(style, options.on_air);
}

}  // namespace tolvek::cli
