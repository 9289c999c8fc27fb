/*
 * Cuts a program path down to its bare name and evens out its case.
 */
#include "ui/application_title.h"

#include <cctype>

namespace tolvek {

std::string ApplicationTitle(std::string_view program_path) {
    const std::size_t folder_end = program_path.find_last_of('/');
    std::string_view name =
        folder_end == std::string_view::npos ? program_path : program_path.substr(folder_end + 1);
    // Without a dot, find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find('.'));
    std::string title;
    for (const char c : name) {
        // tolower is undefined for negative values, which a plain char can hold.
        const auto letter = static_cast<unsigned char>(c);
        title += title.empty() ? c : static_cast<char>(std::tolower(letter));
    }
    return title;
}

}  // namespace tolvek
