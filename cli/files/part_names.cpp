#include "cli/files/part_names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "synth/jobs/output_path.h"

namespace tolvek::cli {

namespace {

// The path with its folder resolved and its own name as it is: a part is made under its own
// name, and a link of that name is no less a part for leading elsewhere.
std::filesystem::path InResolvedFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path absolute = fs::absolute(path).lexically_normal();
    return fs::weakly_canonical(absolute.parent_path(), ignored) / absolute.filename();
}

}  // namespace

std::string PartPath(const std::string& path, int number, int width) {
    const std::size_t dot = ExtensionStart(path);
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%0*d", width, number);
    return path.substr(0, dot) + digits + path.substr(dot);
}

std::string PlaylistPath(const std::string& path) {
    return std::filesystem::path(path).replace_extension(".m3u").string();
}

bool MayBePartOf(const std::string& candidate, const std::string& path) {
    const std::filesystem::path whole = InResolvedFolder(path);
    const std::filesystem::path part = InResolvedFolder(candidate);
    if (whole.parent_path() != part.parent_path()) {
        return false;
    }
    const std::string name = whole.filename().string();
    const std::string stem = name.substr(0, ExtensionStart(name)) + "-";
    const std::string extension = name.substr(ExtensionStart(name));
    const std::string other = part.filename().string();
    if (!other.starts_with(stem) || !other.ends_with(extension) ||
        other.size() < stem.size() + kNarrowestPartNumber + extension.size()) {
        return false;
    }
    const std::string digits =
        other.substr(stem.size(), other.size() - stem.size() - extension.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace tolvek::cli
