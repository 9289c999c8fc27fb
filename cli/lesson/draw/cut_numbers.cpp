/*
 * Rewrites a copy of the text in place, one separator-bounded word at a time, so its length and
 * spacing stay the same.
 */
#include "cli/lesson/draw/cut_numbers.h"

#include <algorithm>

namespace tolvek::cli {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

char Cut(char digit) {
    switch (digit) {
        case '0':
            return 'T';
        case '9':
            return 'N';
        case '1':
            return 'A';
        case '5':
            return 'E';
        default:
            return digit;
    }
}

}  // namespace

std::string CutNumbers(std::string_view text) {
    std::string cut(text);
    std::size_t start = 0;
    while (start < cut.size()) {
        const auto begin = cut.begin() + static_cast<std::ptrdiff_t>(start);
        const auto end = std::find_if(begin, cut.end(), IsSeparator);
        // One other byte keeps the whole word: 599 becomes ENN, but 5NN and K1A stay.
        if (begin != end && std::all_of(begin, end, IsDigit)) {
            std::transform(begin, end, begin, Cut);
        }
        // Steps over the separator; after the last word this passes the size and ends the loop.
        start = static_cast<std::size_t>(end - cut.begin()) + 1;
    }
    return cut;
}

}  // namespace tolvek::cli
