/*
 * Turns one seeded engine into characters, numbers, list entries and callsigns, with Below as the
 * source of each fair choice. Emphasis works in two ways: Among and Group give favoured characters
 * more slots, while Index and Number draw whole items again until Keeps accepts one. The engine's
 * state is shared by all of them, so adding, dropping or reordering a draw changes what follows
 * for the same seed.
 */
#include "cli/lesson/draw/lesson_draw.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tolvek::cli {

namespace {

// Apart from the noise, which takes the seed as it is.
constexpr std::uint64_t kLessonStream = 0x6B6F63686C657373;

// Prefixes heard on the bands; those of one letter take a second one at times (K, KA1).
constexpr std::array<const char*, 40> kPrefixes = {
    "K",  "W",  "N",  "AA", "G",  "M",  "F",  "I",  "DL", "DK", "DJ", "DO", "DB", "OE",
    "HB", "PA", "ON", "OK", "OM", "SP", "OH", "SM", "LA", "OZ", "EA", "CT", "YO", "LZ",
    "HA", "S5", "9A", "UA", "UR", "VE", "JA", "VK", "ZL", "PY", "LU", "EI",
};

// How many times as often an emphasized character comes.
constexpr std::uint64_t kEmphasis = 3;

}  // namespace

LessonDraw::LessonDraw(std::uint64_t seed, std::vector<std::string> emphasized)
    : engine_(seed ^ kLessonStream), emphasized_(std::move(emphasized)) {}

std::uint64_t LessonDraw::Below(std::uint64_t n) {
    // Draws past the largest multiple of n would favour the small values.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t value = engine_();
    // For n = 10 the largest value leaves a remainder of 5, so the six topmost values are drawn
    // again and those below limit hold each remainder equally often.
    while (value >= limit) {
        value = engine_();
    }
    return value % n;
}

bool LessonDraw::Emphasized(std::string_view character) const {
    return std::find(emphasized_.begin(), emphasized_.end(), character) != emphasized_.end();
}

char LessonDraw::Among(char first, char last) {
    const auto count = static_cast<std::uint64_t>(last - first + 1);
    if (emphasized_.empty()) {
        return static_cast<char>(first + static_cast<char>(Below(count)));
    }
    const auto weight = [&](char c) { return Emphasized(std::string(1, c)) ? kEmphasis : 1; };
    std::uint64_t total = 0;
    for (char c = first; c <= last; ++c) {
        total += weight(c);
    }
    // Walks the weights to the character that owns the slot. For 0 to 9 with 5 emphasized the
    // total is 12: slots 5, 6 and 7 all give 5, and slot 8 gives 6.
    std::uint64_t slot = Below(total);
    char c = first;
    while (slot >= weight(c)) {
        slot -= weight(c);
        ++c;
    }
    return c;
}

std::string LessonDraw::Group(const std::vector<std::string>& characters, int size) {
    std::string group;
    if (emphasized_.empty()) {
        // The newest character fills two of the slots, every other one a slot.
        const std::uint64_t slots = characters.size() + (characters.size() > 1 ? 1 : 0);
        for (int i = 0; i < size; ++i) {
            // With three characters there are four slots, and both 2 and 3 give the last one. The
            // list must not be empty, as Below needs a bound above zero.
            const std::uint64_t slot = Below(slots);
            group += characters[slot < characters.size() ? slot : characters.size() - 1];
        }
        return group;
    }
    std::vector<std::uint64_t> weights;
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        // The newest character's double share and the emphasis multiply: K, M, U with K emphasized
        // weigh 3, 1 and 2, and an emphasized U would weigh 6. A lone character gets no double
        // share.
        const std::uint64_t own = k + 1 == characters.size() && characters.size() > 1 ? 2 : 1;
        weights.push_back(Emphasized(characters[k]) ? kEmphasis * own : own);
        total += weights.back();
    }
    for (int i = 0; i < size; ++i) {
        std::uint64_t slot = Below(total);
        std::size_t k = 0;
        while (slot >= weights[k]) {
            slot -= weights[k++];
        }
        group += characters[k];
    }
    return group;
}

bool LessonDraw::Keeps(std::string_view item) {
    // Returns before any draw, so a lesson without emphasis takes nothing extra from the engine.
    if (emphasized_.empty()) {
        return true;
    }
    for (const std::string& character : emphasized_) {
        if (item.find(character) != std::string_view::npos) {
            return true;
        }
    }
    return Below(kEmphasis) == 0;
}

std::size_t LessonDraw::Index(std::size_t count,
                              const std::function<std::string_view(std::size_t)>& entry) {
    std::size_t index = 0;
    // A refused entry is replaced by a fresh draw from the whole list. Of two entries with one
    // emphasized, the emphasized one comes out three times in four.
    do {
        index = static_cast<std::size_t>(Below(count));
    } while (!Keeps(entry(index)));
    return index;
}

std::string LessonDraw::Pick(std::span<const char* const> entries) {
    return entries[Index(entries.size(), [&](std::size_t k) { return entries[k]; })];
}

std::int64_t LessonDraw::Number(std::int64_t lowest, std::int64_t highest) {
    // In unsigned arithmetic, where the whole range of a 64-bit number fits without overflow.
    const std::uint64_t count =
        static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest) + 1;
    std::int64_t number = 0;
    // The decimal text is what gets weighed, so an emphasized 7 favours 7, 17 and 70 alike.
    do {
        number = lowest + static_cast<std::int64_t>(Below(count));
    } while (!Keeps(std::to_string(number)));
    return number;
}

std::string LessonDraw::Callsign() {
    std::string call = Pick(kPrefixes);
    // The size test comes first, so a prefix of two characters uses no draw here.
    if (call.size() == 1 && Below(3) == 0) {
        call += Among('A', 'Z');
    }
    call += Among('0', '9');
    const std::uint64_t suffix = 1 + Below(3);
    for (std::uint64_t i = 0; i < suffix; ++i) {
        call += Among('A', 'Z');
    }
    return call;
}

}  // namespace tolvek::cli
