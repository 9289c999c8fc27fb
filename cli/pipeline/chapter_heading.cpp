#include "cli/pipeline/chapter_heading.h"

#include <algorithm>

#include "synth/text/utf8_decoder.h"

namespace tolvek::cli {

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

bool IsLetterOrDigit(std::uint8_t byte) {
    // Bytes from 0x80 on belong to letters of other scripts, as far as a heading cares.
    return (byte >= '0' && byte <= '9') || ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') ||
           byte >= 0x80;
}

}  // namespace

bool IsChapterHeading(std::span<const std::uint8_t> text, std::string_view mark) {
    const auto line_end = std::find(text.begin(), text.end(), '\n');
    // A line that the look does not see end is too long for a heading.
    if (line_end == text.end() && text.size() >= kLongestHeading) {
        return false;
    }
    std::span<const std::uint8_t> line(text.begin(), line_end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line = line.first(line.size() - 1);
    }
    if (mark.empty() || line.size() < mark.size()) {
        return false;
    }
    if (line.size() > mark.size() && IsLetterOrDigit(static_cast<std::uint8_t>(mark.back())) &&
        IsLetterOrDigit(line[mark.size()])) {
        return false;
    }
    // Characters, counted by the bytes that begin one in UTF-8.
    const auto characters =
        std::count_if(line.begin(), line.end(), [](std::uint8_t b) { return (b & 0xC0) != 0x80; });
    if (characters > static_cast<std::ptrdiff_t>(kLongestHeadingLine) ||
        std::find_if(line.begin(), line.end(),
                     [](std::uint8_t b) { return b == ',' || b == ';'; }) != line.end()) {
        return false;
    }
    const std::uint8_t last = line.back();
    if (last == '.' || last == '!' || last == '?') {
        // After the mark, a word and nothing more: a space inside the rest makes a sentence.
        const auto rest = line.subspan(mark.size(), line.size() - mark.size());
        auto word = std::find_if(rest.begin(), rest.end(),
                                 [](std::uint8_t b) { return b != ' ' && b != '\t'; });
        return std::find_if(word, rest.end(),
                            [](std::uint8_t b) { return b == ' ' || b == '\t'; }) == rest.end();
    }
    return true;
}

std::string ChapterHeading(std::span<const std::uint8_t> text) {
    const auto line_end = std::find(text.begin(), text.end(), '\n');
    const std::span<const std::uint8_t> line(text.begin(), line_end);
    std::string heading;
    Utf8Decoder decoder;
    std::size_t start = 0;  // the first byte of the sequence being decoded
    for (std::size_t k = 0; k < line.size() && k < kLongestHeading; ++k) {
        const Utf8Step step = decoder.Feed(line[k]);
        if (step.invalid) {
            // The bytes of the broken sequence, each a Latin-1 letter; the byte that broke
            // it starts afresh.
            for (std::size_t j = start; j < k; ++j) {
                AppendUtf8(heading, line[j]);
            }
            if (!step.character && !decoder.Pending()) {
                AppendUtf8(heading, line[k]);
            }
            start = decoder.Pending() ? k : k + 1;
        }
        if (step.character) {
            if (!IsControl(*step.character)) {
                AppendUtf8(heading, *step.character);
            }
            start = k + 1;
        }
    }
    // A sequence cut by the end of the look is dropped rather than guessed.
    const auto first = heading.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = heading.find_last_not_of(' ');
    return heading.substr(first, last - first + 1);
}

}  // namespace tolvek::cli
