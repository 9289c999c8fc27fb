/*
 * Runs sample lines with their marks through the heading test, which must accept short titles and
 * refuse prose that opens with the same word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "cli/pipeline/chapter_heading.h"

namespace tolvek {
namespace {

TEST(ChapterHeading, AHeadingIsAShortLineOfTheMarkNotProseThatBeginsWithIt) {
    struct Case {
        std::string line;
        std::string mark;
        bool heading;
    };
    // The first text goes on after its line end and still counts as a heading. The last two are
    // refused with 90 and 180 characters before any line end.
    const Case cases[] = {
        {"Chapter 7\nSolving", "Chapter", true},
        {"Chapter 7: Solving Problems\r\n", "Chapter", true},
        {"CHAPTER IV.\n", "CHAPTER", true},
        {"Chapter", "Chapter", true},
        {"K E\n", "K", true},
        {"#T\n", "#", true},
        {"Chapters 2 and 3 provide an overview of the system.\n", "Chapter", false},
        {"Chapter 7, Solving Problems, shows how.\n", "Chapter", false},
        {"Chapter 3 explains the rest.\n", "Chapter", false},
        {"KAPITEL 1; dann\n", "KAPITEL", false},
        {"Chapter 1 " + std::string(80, 'x') + "\n", "Chapter", false},
        {"Chapter 1 " + std::string(170, 'x'), "Chapter", false},
    };
    for (const Case& c : cases) {
        // The text is cut at kLongestHeading, so a longer line arrives without its end.
        const std::span<const std::uint8_t> text(
            reinterpret_cast<const std::uint8_t*>(c.line.data()),
            std::min(c.line.size(), cli::kLongestHeading));
        EXPECT_EQ(cli::IsChapterHeading(text, c.mark), c.heading) << c.line;
    }
}

}  // namespace
}  // namespace tolvek
