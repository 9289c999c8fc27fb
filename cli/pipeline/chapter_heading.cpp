#include "cli/pipeline/chapter_heading.h"

#include <algorithm>

#include "synth/text/utf8_decoder.h"

namespace tolvek::cli {

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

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
