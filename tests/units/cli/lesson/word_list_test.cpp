// A practice lesson's word list, split in its own buffer.
#include "cli/lesson/word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvek::cli {
namespace {

std::vector<std::string> Words(const WordList& list) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < list.size(); ++i) {
        words.emplace_back(list[i]);
    }
    return words;
}

TEST(WordListTest, EveryRunOfSpacesTabsAndLineEndsPartsTwoWords) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"CQ", {"CQ"}},
        {"  CQ\tDE\r\n\n73 K", {"CQ", "DE", "73", "K"}},
        {"Grüße aus\xA0Köln\n", {"Grüße", "aus\xA0Köln"}},
        {"A\nB\n", {"A", "B"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Words(WordList(c.text)), c.words) << c.text;
    }
}

// Each word is found past the places the list keeps, of every 64th word.
TEST(WordListTest, EveryWordOfALongListIsFoundByItsIndex) {
    std::string text;
    std::vector<std::string> words;
    for (int i = 0; i < 1000; ++i) {
        words.push_back(std::string(static_cast<std::size_t>(1 + i % 7), 'A' + i % 26) +
                        std::to_string(i));
        text += words.back() + (i % 3 == 0 ? "\n" : "  ");
    }
    const WordList list(text);
    ASSERT_EQ(list.size(), words.size());
    EXPECT_EQ(Words(list), words);
}

}  // namespace
}  // namespace tolvek::cli
