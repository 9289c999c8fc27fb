// The info header rewritten for a stream is LAME's own when given LAME's totals: the fields
// lie where LAME puts them and the checksum is LAME's.

#include "cli/encode/mp3/mp3_info_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cli/encode/mp3/lame_stream.h"

namespace tolvek {
namespace {

// Reads count bytes, the most significant first: 0x12 0x34 gives 0x1234. The tests take at most 4,
// which cannot overflow or turn negative.
std::int64_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::int64_t value = 0;
    for (int k = 0; k < count; ++k) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

TEST(Mp3InfoFrame, WithLamesOwnTotalsIsLamesOwnFrame) {
    for (const std::int32_t rate : {8000, 22050, 44100}) {
        const std::vector<unsigned char> lame =
            cli::LameStream::Wrapping("t.mp3", rate, cli::EncoderSettings{}).info_frame;
        ASSERT_FALSE(lame.empty()) << rate;
        // The tag is searched for past the 4 header bytes, since the side information before it
        // differs in length with the MPEG version and the channels.
        std::size_t mark = 4;
        while (std::memcmp(&lame[mark], "Xing", 4) != 0) {
            ++mark;
            ASSERT_LT(mark, 64U) << rate;
        }
        cli::Mp3StreamTotals totals;
        totals.frames = BigEndian(lame, mark + 8, 4);
        totals.bytes = BigEndian(lame, mark + 12, 4);
        std::copy_n(lame.begin() + static_cast<std::ptrdiff_t>(mark + 16), 100,
                    totals.seek_table.begin());
        // The padding is the low 12 bits of these two bytes; the 4 bits above belong to the
        // encoder delay, so 0xA480 gives 0x480, or 1152.
        totals.padding = BigEndian(lame, mark + 120 + 22, 2) & 0xFFF;
        totals.sound_crc = static_cast<std::uint16_t>(BigEndian(lame, mark + 120 + 32, 2));
        EXPECT_GT(totals.frames, 0) << rate;
        // The frame holds the stream's byte count twice, and both must agree.
        EXPECT_EQ(totals.bytes, BigEndian(lame, mark + 120 + 28, 4)) << rate;
        EXPECT_TRUE(cli::RewrittenInfoFrame(lame, totals) == lame) << rate;
        // A checksum of other totals is made anew.
        totals.frames += 1;
        const std::vector<unsigned char> other = cli::RewrittenInfoFrame(lame, totals);
        // The checksum covers the bytes before its own two, tag and side information included, so
        // it must be computed after the totals are written.
        EXPECT_EQ(BigEndian(other, mark + 120 + 34, 2),
                  cli::LameCrc(std::span(other.data(), mark + 120 + 34)))
            << rate;
        EXPECT_NE(BigEndian(other, mark + 120 + 34, 2), BigEndian(lame, mark + 120 + 34, 2))
            << rate;
    }
}

}  // namespace
}  // namespace tolvek
