/*
 * Tallies left-out characters with one entry for each, and invalid places in a single entry of
 * their own, which CharacterCount does not include.
 */
#include "synth/text/left_out.h"

#include <algorithm>
#include <numeric>

namespace tolvek {

void LeftOutCharacters::Note(char32_t c, std::int64_t line, std::int64_t column) {
    // A text leaves out few kinds of character: a search of them is quick.
    const auto found =
        std::find_if(characters_.begin(), characters_.end(),
                     [c](const LeftOutCharacter& seen) { return seen.character == c; });
    if (found != characters_.end()) {
        ++found->count;
        return;
    }
    // Added at the end, which keeps the entries in the order of their first coming.
    characters_.push_back({c, 1, line, column});
}

void LeftOutCharacters::NoteInvalid(std::int64_t line, std::int64_t column) {
    // The test sees the count before the increment, so only the first call sets the place.
    if (invalid_.count++ == 0) {
        invalid_.line = line;
        invalid_.column = column;
    }
}

std::int64_t LeftOutCharacters::CharacterCount() const noexcept {
    return std::accumulate(
        characters_.begin(), characters_.end(), std::int64_t{0},
        [](std::int64_t sum, const LeftOutCharacter& c) { return sum + c.count; });
}

}  // namespace tolvek
