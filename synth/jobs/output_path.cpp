/*
 * Derives the WAV path for a text file and refuses an output path that is the text file itself.
 * Paths are cut as plain strings with "/" as the separator; the comparison asks the file system
 * only when the two strings differ.
 */
#include "synth/jobs/output_path.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "synth/settings/errors.h"

namespace tolvek {

std::size_t ExtensionStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and slash at 3, so
    // the result is 5, the size.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return path.size();
    }
    return dot;
}

std::string TextOutputPath(const std::string& text_path) {
    const std::size_t dot = ExtensionStart(text_path);
    if (dot == text_path.size()) {
        return text_path + ".wav";
    }
    return text_path.substr(0, dot + 1) + "wav";
}

namespace {

bool SameInode(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // Inode numbers are unique only within one device, so both must match.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Made absolute first: a name without a folder has no existing part to resolve, so "a.wav"
// and "./a.wav" would stay apart.
bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ignored;
    const auto first = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ignored);
    const auto second = std::filesystem::weakly_canonical(std::filesystem::absolute(b), ignored);
    // A failed resolution gives an empty path; without this test two failures would compare equal.
    return !first.empty() && first == second;
}

}  // namespace

bool NameTheSameFile(const std::string& a, const std::string& b) {
    return a == b || SameInode(a, b) || SamePath(a, b);
}

void CheckNotSameFile(const std::string& text_path, const std::string& output_path) {
    if (NameTheSameFile(text_path, output_path)) {
        throw JobRefusedError(FailureCode::kOutputIsTextFile, {output_path});
    }
}

}  // namespace tolvek
