#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek::cli {

// The random items of a lesson, drawn from std::mt19937_64 by the draw's own arithmetic
// (the standard's distributions differ between libraries), so a seed gives the same lesson
// everywhere.
//
// Emphasized characters come three times as often as they would: in a group and in a
// callsign's letters and digits each has three times its weight, and an item picked from a
// list (a word, a name, a number) that holds one is kept three times as often as one that
// holds none. Without them every draw is as it always was.
class LessonDraw {
public:
    explicit LessonDraw(std::uint64_t seed, std::vector<std::string> emphasized = {});

    // size characters; the last of them, the lesson's newest, twice as often as each other.
    std::string Group(const std::vector<std::string>& characters, int size);

    // The index of one of count entries (count > 0), entry(k) being the k-th, as Keeps
    // weighs them.
    std::size_t Index(std::size_t count, const std::function<std::string_view(std::size_t)>& entry);

    // A callsign of a common shape: a prefix of one or two letters (or of a letter and a digit,
    // or a digit and a letter), a region digit and a suffix of one to three letters, as DL1ABC,
    // K7QX, S52AB or 9A2B.
    std::string Callsign();

    // One of the entries of a list (not empty), as Keeps weighs them.
    std::string Pick(std::span<const char* const> entries);

    // A number from lowest to highest, as Keeps weighs its digits.
    std::int64_t Number(std::int64_t lowest, std::int64_t highest);

private:
    // Whether a drawn item stays in the lesson: always without emphasis; with it, always when
    // it holds an emphasized character and one time in three otherwise.
    bool Keeps(std::string_view item);
    // A uniform value below n (n > 0), without the bias of a plain remainder.
    std::uint64_t Below(std::uint64_t n);
    // One character of first to last in the table of the alphabet, as emphasis weighs them.
    char Among(char first, char last);
    bool Emphasized(std::string_view character) const;

    std::mt19937_64 engine_;
    std::vector<std::string> emphasized_;
};

}  // namespace tolvek::cli
