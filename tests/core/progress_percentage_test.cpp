/*
 * Pins how ProgressPercentage turns a character's position and the total into a whole percentage:
 * its rounding, its precision and its limits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "synth/jobs/jobs.h"

namespace tolvek {
namespace {

TEST(ProgressPercentage, TheReportsOfWholeTexts) {
    // Exact halves go to the even neighbour: of 200, the first is 0.5 and gives 0, the third is
    // 1.5 and gives 2.
    const std::pair<std::int64_t, std::vector<std::int32_t>> cases[] = {
        {1, {100}},
        {2, {50, 100}},
        {3, {33, 67, 100}},
        {6, {17, 33, 50, 67, 83, 100}},
        {8, {12, 25, 38, 50, 62, 75, 88, 100}},
        {200, {0, 1, 2, 2, 2, 3, 4}},
    };
    for (const auto& [total, reports] : cases) {
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(ProgressPercentage(static_cast<std::int64_t>(i + 1), total), reports[i])
                << i + 1 << " of " << total;
        }
    }
}

TEST(ProgressPercentage, DividesFirstInExtendedPrecision) {
    // 23 / 40 in double precision lands just below 57.5.
    EXPECT_EQ(ProgressPercentage(23, 40), 58);
    // Exactly 29.5 would round to 30; 29 shows that the quotient is rounded before it is
    // multiplied by 100.
    EXPECT_EQ(ProgressPercentage(59, 200), 29);
    EXPECT_EQ(ProgressPercentage(1, 8), 12);
    EXPECT_EQ(ProgressPercentage(3, 8), 38);
}

TEST(ProgressPercentage, StaysWithinZeroToHundredForATextThatChanged) {
    EXPECT_EQ(ProgressPercentage(1, 0), 100);  // empty when counted, not when keyed
    EXPECT_EQ(ProgressPercentage(3, 2), 100);
    EXPECT_EQ(ProgressPercentage(2'000'000'000, 1), 100);
}

}  // namespace
}  // namespace tolvek
