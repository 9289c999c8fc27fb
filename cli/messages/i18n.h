#pragma once

#include <libintl.h>

#include <string>

namespace tolvek::cli {

// The gettext domain of tolvek-cli's messages.
inline constexpr const char* kTextDomain = "tolvek-cli";

// A message of tolvek-cli in the run's language: its English text as written here, or the
// translation the locale's catalog holds for it. Every text the user reads goes through it.
[[gnu::format_arg(1)]] inline const char* Tr(const char* message) {
    return ::dgettext(kTextDomain, message);
}

// Marks a message for the catalogs where it is written down, in a table, to be put through
// Tr() where it is shown.
constexpr const char* TrLater(const char* message) {
    return message;
}

// Chooses the run's language from the locale (LC_ALL, LC_MESSAGES, LANG, LANGUAGE) as every
// program does, and finds the catalogs in share/locale beside the program's own folder, in
// the build tree and when installed alike. Called once at start-up.
void UseLocaleLanguage();

// A message with its parameters put in: format is a Tr()'d printf format, so that a
// translation can order the words around them (%1$s, %2$d).
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// A number with one decimal in the locale's way of writing it: "12.5", "12,5".
std::string OneDecimal(double number);

}  // namespace tolvek::cli
