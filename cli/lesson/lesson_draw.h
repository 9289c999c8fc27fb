#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tolvek::cli {

// The random items of a lesson, drawn from std::mt19937_64 by the draw's own arithmetic
// (the standard's distributions differ between libraries), so a seed gives the same lesson
// everywhere.
class LessonDraw {
public:
    explicit LessonDraw(std::uint64_t seed);

    // size characters; the last of them, the lesson's newest, twice as often as each other.
    std::string Group(const std::vector<std::string>& characters, int size);

    // The index of a word of a list of count words (count > 0).
    std::size_t WordIndex(std::size_t count);

    // A callsign of a common shape: a prefix of one or two letters (or of a letter and a digit,
    // or a digit and a letter), a region digit and a suffix of one to three letters, as DL1ABC,
    // K7QX, S52AB or 9A2B.
    std::string Callsign();

private:
    // A uniform value below n (n > 0), without the bias of a plain remainder.
    std::uint64_t Below(std::uint64_t n);
    char Letter();

    std::mt19937_64 engine_;
};

}  // namespace tolvek::cli
