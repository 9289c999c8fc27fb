/*
 * Registers the options for spoken answers on a command and binds them to the fields of a
 * SpeechOptions, which CLI11 fills while it parses. The struct is bound by reference, so it must
 * outlive the parse. The flag that turns speech on is added first, because the other three name it
 * as their requirement.
 */
#include "cli/options/speech_options.h"

#include "cli/messages/i18n.h"
#include "cli/options/option_checks.h"

namespace tolvek::cli {

namespace {

// Fixed at compile time, before the run's language is known, so each use passes it through Tr.
constexpr const char* kGroup = TrLater("Spoken answers");

}  // namespace

void AddSpeechOptions(CLI::App& command, SpeechOptions& options) {
    CLI::Option* speak =
        command
            .add_flag("--speak", options.speak,
                      Tr("after each group, word or line is keyed, half a second's pause, then "
                         "the item spoken by espeak-ng as loud as the tone: letters of a group "
                         "spelled, digits one by one, prosigns and signs by their names"))
            ->group(Tr(kGroup));
    // needs() makes --speak-unit without --speak a parse error instead of a setting without
    // effect.
    command
        .add_option("--speak-unit", options.unit,
                    Tr("what is spoken: group (spelled), word or line (read); default group for "
                       "practice, word for text"))
        ->type_name("UNIT")
        ->transform(OneOf({"group", "word", "line"}))
        ->needs(speak)
        ->group(Tr(kGroup));
    command
        .add_flag("--repeat", options.repeat,
                  Tr("key each spoken answer again, half a second after it is spoken"))
        ->needs(speak)
        ->group(Tr(kGroup));
    command
        .add_option("--voice", options.voice,
                    Tr("the espeak-ng voice that speaks, e.g. de or en-us (default: the run's "
                       "language)"))
        ->type_name("NAME")
        ->needs(speak)
        ->group(Tr(kGroup));
}

}  // namespace tolvek::cli
