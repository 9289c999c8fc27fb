#pragma once

#include <cstdint>
#include <vector>

namespace tolvek {

// A character that was left out of the keying: how often, and where it came first (line and
// column from 1, the column in characters).
struct LeftOutCharacter {
    char32_t character = 0;
    std::int64_t count = 0;
    std::int64_t line = 0;
    std::int64_t column = 0;

    friend bool operator==(const LeftOutCharacter&, const LeftOutCharacter&) = default;
};

// What a text's decoding left out: the characters that have no code and no mapping, in the
// order they first came, and the places where the bytes were not valid in the encoding.
class LeftOutCharacters {
public:
    void Note(char32_t c, std::int64_t line, std::int64_t column);
    void NoteInvalid(std::int64_t line, std::int64_t column);

    const std::vector<LeftOutCharacter>& Characters() const noexcept { return characters_; }
    // How many characters were left out, each time counted.
    std::int64_t CharacterCount() const noexcept;
    // The places of bytes not valid in the encoding: their count and the first; a count of 0
    // when there were none.
    const LeftOutCharacter& InvalidBytes() const noexcept { return invalid_; }
    bool Empty() const noexcept { return characters_.empty() && invalid_.count == 0; }

    friend bool operator==(const LeftOutCharacters&, const LeftOutCharacters&) = default;

private:
    std::vector<LeftOutCharacter> characters_;
    LeftOutCharacter invalid_{U'\uFFFD'};
};

}  // namespace tolvek
