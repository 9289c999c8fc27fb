/*
 * Compares a whole playlist, whose seconds are samples over the rate with halves rounded to even,
 * and the path derived for it.
 */
#include "cli/pipeline/playlist.h"

#include <gtest/gtest.h>

#include "cli/files/part_names.h"

namespace tolvek::cli {
namespace {

TEST(PlaylistTest, ListsEachPartWithItsRoundedSecondsAndTitle) {
    const std::vector<PlaylistEntry> entries = {
        {"b-01.mp3", "Kapitel 1: Grüße", 22050 * 3 / 2},  // 1.5 s: to the even 2
        {"b-02.mp3", "Zwei\nZeilen", 22050 * 5 / 2},      // 2.5 s: to the even 2
        {"b-03.mp3", "Drei", 22050 * 3 + 1},
    };
    // 66151 samples at 22050 are just over 3 s, giving 3; the title's line break becomes a space,
    // keeping each entry at two lines.
    EXPECT_EQ(PlaylistText(entries, 22050),
              "#EXTM3U\n"
              "#EXTINF:2,Kapitel 1: Grüße\nb-01.mp3\n"
              "#EXTINF:2,Zwei Zeilen\nb-02.mp3\n"
              "#EXTINF:3,Drei\nb-03.mp3\n");
    EXPECT_EQ(PlaylistPath("dir/buch.mp3"), "dir/buch.m3u");
}

}  // namespace
}  // namespace tolvek::cli
