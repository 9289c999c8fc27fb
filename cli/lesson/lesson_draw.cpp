#include "cli/lesson/lesson_draw.h"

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

}  // namespace

LessonDraw::LessonDraw(std::uint64_t seed) : engine_(seed ^ kLessonStream) {}

std::uint64_t LessonDraw::Below(std::uint64_t n) {
    // Draws past the largest multiple of n would favour the small values.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t value = engine_();
    while (value >= limit) {
        value = engine_();
    }
    return value % n;
}

char LessonDraw::Letter() {
    return static_cast<char>('A' + Below(26));
}

std::string LessonDraw::Group(const std::vector<std::string>& characters, int size) {
    // The newest character fills two of the slots, every other one a slot.
    const std::uint64_t slots = characters.size() + (characters.size() > 1 ? 1 : 0);
    std::string group;
    for (int i = 0; i < size; ++i) {
        const std::uint64_t slot = Below(slots);
        group += characters[slot < characters.size() ? slot : characters.size() - 1];
    }
    return group;
}

std::size_t LessonDraw::WordIndex(std::size_t count) {
    return static_cast<std::size_t>(Below(count));
}

std::string LessonDraw::Callsign() {
    std::string call = kPrefixes[Below(kPrefixes.size())];
    if (call.size() == 1 && Below(3) == 0) {
        call += Letter();
    }
    call += static_cast<char>('0' + Below(10));
    const std::uint64_t suffix = 1 + Below(3);
    for (std::uint64_t i = 0; i < suffix; ++i) {
        call += Letter();
    }
    return call;
}

}  // namespace tolvek::cli
