#include "ui/application_title.h"

#include <algorithm>
#include <cctype>

namespace tolvek {

std::string ApplicationTitle(std::string_view program_path) {
    const std::size_t folder_end = program_path.find_last_of('/');
    std::string_view name =
        folder_end == std::string_view::npos ? program_path : program_path.substr(folder_end + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    if (title.size() > 1) {
        std::transform(title.begin() + 1, title.end(), title.begin() + 1,
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return title;
}

}  // namespace tolvek
