#include "cli/lesson/word_list.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/files/text_input.h"
#include "cli/messages/i18n.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr std::size_t kIndexStride = 64;

// The bytes that part words, as a stream reads words in the C locale.
bool Separates(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole input, in a buffer taken at once for a file, with room for one more byte.
std::string ReadAll(std::istream& input, std::uintmax_t expected, const std::string& path) {
    std::string text;
    text.reserve(static_cast<std::size_t>(expected) + 1);
    constexpr std::size_t kChunk = 1 << 16;
    std::string chunk(kChunk, '\0');
    while (input.read(chunk.data(), kChunk) || input.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(input.gcount()));
    }
    if (input.bad()) {
        ThrowIoErrorFromErrno(path);
    }
    return text;
}

}  // namespace

WordList::WordList(std::string text) : letters_(std::move(text)) {
    // Each word moves to the front, ended by one zero byte in place of its separators; only a
    // last word without one needs a byte more.
    std::size_t kept = 0;
    bool in_word = false;
    for (std::size_t read = 0; read < letters_.size(); ++read) {
        const char c = letters_[read];
        if (Separates(c)) {
            if (in_word) {
                letters_[kept++] = '\0';
                in_word = false;
            }
            continue;
        }
        if (!in_word) {
            if (count_ % kIndexStride == 0) {
                every_64th_.push_back(kept);
            }
            ++count_;
            in_word = true;
        }
        letters_[kept++] = c;
    }
    letters_.resize(kept);
    if (in_word) {
        letters_.push_back('\0');
    }
}

std::string_view WordList::operator[](std::size_t index) const {
    const char* word = letters_.data() + every_64th_[index / kIndexStride];
    for (std::size_t skip = index % kIndexStride; skip > 0; --skip) {
        word += std::strlen(word) + 1;
    }
    return word;
}

std::string ReadWordListText(const std::string& path) {
    CheckTextInput(path);
    std::ifstream file;
    if (path != "-") {
        file.open(path, std::ios::binary);
    }
    // A file's size, also behind standard input, takes the buffer at once; a pipe's grows.
    std::error_code unknown;
    std::uintmax_t size = std::filesystem::file_size(path == "-" ? "/dev/stdin" : path, unknown);
    size = unknown ? 0 : size;
    return ReadAll(path == "-" ? std::cin : file, size, path);
}

}  // namespace tolvek::cli
