#include "cli/messages/app_language.h"

#include <string>

#include "cli/messages/i18n.h"
#include "cli/messages/usage_error_text.h"

namespace tolvek::cli {

void SpeakRunLanguage(CLI::App& app) {
    const auto formatter = app.get_formatter();
    // The reader's words, and the type names of the options that give none of their own.
    for (const char* label : {TrLater("Usage"),       TrLater("OPTIONS"),     TrLater("SUBCOMMAND"),
                              TrLater("SUBCOMMANDS"), TrLater("Positionals"), TrLater("REQUIRED"),
                              TrLater("Needs"),       TrLater("Excludes"),    TrLater("Env"),
                              TrLater("INT"),         TrLater("TEXT"),        TrLater("DIR"),
                              TrLater("MARK"),        TrLater("FILE"),        TrLater("SET"),
                              TrLater("CHARS"),       TrLater("SECONDS"),     TrLater("MINUTES"),
                              TrLater("PER_MINUTE"),  TrLater("PERCENT"),     TrLater("UNIT")}) {
        formatter->label(label, Tr(label));
    }
    // The group first: the help option, made next, is put in it.
    app.option_defaults()->group(Tr("Options"));
    app.set_help_flag("-h,--help", Tr("print this help and exit"));
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return UsageErrorText(*failed, error);
    });
}

}  // namespace tolvek::cli
