#pragma once

#include <libintl.h>

namespace tolvek::cli {

// The gettext domain of tolvek-cli's messages.
inline constexpr const char* kTextDomain = "tolvek-cli";

// A message of tolvek-cli in the run's language: its English text as written here, or the
// translation the locale's catalog holds for it. Every text the user reads goes through it.
inline const char* Tr(const char* message) {
    return ::dgettext(kTextDomain, message);
}

}  // namespace tolvek::cli
