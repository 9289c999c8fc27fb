/*
 * Splits a set into UTF-8 characters by the bytes' top bits and refuses repeats.
 */
#include "cli/lesson/lesson_characters.h"

#include <algorithm>
#include <stdexcept>

namespace tolvek::cli {

namespace {

// Continuation bytes start with the bits 10, as 0x84 does in 0xC3 0x84.
bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string> LessonCharacters(std::string_view set) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < set.size();) {
        std::size_t end = i + 1;
        while (end < set.size() && ContinuesCharacter(set[end])) {
            ++end;
        }
        const std::string character(set.substr(i, end - i));
        // Moves on before the space check, whose continue would otherwise loop forever. Spaces may
        // repeat, since they skip the duplicate check.
        i = end;
        if (character == " ") {
            continue;
        }
        if (std::find(characters.begin(), characters.end(), character) != characters.end()) {
            throw std::invalid_argument(character);
        }
        characters.push_back(character);
    }
    return characters;
}

}  // namespace tolvek::cli
