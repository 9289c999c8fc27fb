/*
 * Writes sampled sound and Morse elements in one notation, so that a test can compare them as
 * strings.
 */
#include "unit_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvek::test {

std::string UnitTimeline(const std::vector<std::int16_t>& samples, std::size_t n) {
    // The expectation does not stop the function: an incomplete last unit is reported, then left
    // out. n must not be 0.
    EXPECT_EQ(samples.size() % n, 0U) << samples.size() << " samples in units of " << n;
    std::string timeline;
    for (std::size_t start = 0; start + n <= samples.size(); start += n) {
        const bool sound = std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(start),
                                       samples.begin() + static_cast<std::ptrdiff_t>(start + n),
                                       [](std::int16_t s) { return s != 0; });
        timeline += sound ? '=' : '_';
    }
    return timeline;
}

std::string TimelineOfElements(std::string_view elements) {
    std::string timeline;
    for (const char element : elements) {
        timeline += element == '-' ? "===_" : "=_";
    }
    // ".-" gives "=_===____", the dash's own silent unit and three more.
    return timeline + "___";
}

}  // namespace tolvek::test
