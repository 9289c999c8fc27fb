#include "cli/messages/i18n.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tolvek::cli {

namespace {

// share/locale beside the folder that holds the program: /usr/share/locale for /usr/bin,
// build/share/locale for build/cli.
std::filesystem::path CatalogFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return program.parent_path().parent_path() / "share" / "locale";
}

// The locale's decimal separator, or "." where the locale cannot be had.
std::string DecimalSeparator() {
    const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) {
        return ".";
    }
    std::string separator = ::nl_langinfo_l(RADIXCHAR, numeric);
    ::freelocale(numeric);
    return separator.empty() ? "." : separator;
}

}  // namespace

void UseLocaleLanguage() {
    // Only the messages follow the locale: numbers are read and written as everywhere else.
    ::setlocale(LC_MESSAGES, "");
    if (const std::filesystem::path folder = CatalogFolder(); !folder.empty()) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) {
            ::bindtextdomain(kTextDomain, folder.c_str());
        }
    }
    // The catalogs hold UTF-8 and are written out as such, whatever LC_CTYPE says.
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::string Format(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return text;
}

std::string OneDecimal(double number) {
    std::string text = Format("%.1f", number);
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, DecimalSeparator());
    }
    return text;
}

}  // namespace tolvek::cli
