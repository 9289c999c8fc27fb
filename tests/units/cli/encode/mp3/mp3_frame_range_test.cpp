// The frames of a LAME stream told apart by their headers, and the range of them a primed
// segment keeps: its run-in's dropped, then as many as its limit, the run-out's dropped.

#include "cli/encode/mp3/mp3_frame_range.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "cli/encode/encoder_settings.h"
#include "cli/encode/mp3/lame_stream.h"

namespace tolvek {
namespace {

struct HeaderCase {
    std::array<unsigned char, 4> header;
    std::int64_t length;
};

TEST(Mp3FrameRange, TellsEachFrameLengthFromItsHeader) {
    const HeaderCase cases[] = {
        {{0xFF, 0xFB, 0x90, 0x00}, 417},  // MPEG-1, 128 kbit/s, 44100 Hz
        {{0xFF, 0xFB, 0x92, 0x00}, 418},  // the same, padded
        {{0xFF, 0xFB, 0x14, 0x00}, 96},   // MPEG-1, 32 kbit/s, 48000 Hz
        {{0xFF, 0xF3, 0x20, 0x00}, 52},   // MPEG-2, 16 kbit/s, 22050 Hz
        {{0xFF, 0xE3, 0x28, 0x00}, 144},  // MPEG-2.5, 16 kbit/s, 8000 Hz
        {{0xFF, 0xE3, 0x18, 0x00}, 72},   // MPEG-2.5, 8 kbit/s, 8000 Hz
        {{0xFF, 0xFB, 0x00, 0x00}, 0},    // the free bit rate
        {{0xFF, 0xFB, 0x9C, 0x00}, 0},    // a reserved rate
        {{0xFF, 0xFD, 0x90, 0x00}, 0},    // layer II
        {{0x49, 0x44, 0x33, 0x04}, 0},    // an ID3 tag
    };
    for (const HeaderCase& c : cases) {
        EXPECT_EQ(cli::Mp3FrameLength(c.header), c.length)
            << std::hex << int{c.header[1]} << " " << int{c.header[2]};
    }
}

// A real stream of LAME's: its frames taken in pieces of any size, some dropped before and
// after, and the bytes kept those of the frames in between.
TEST(Mp3FrameRange, KeepsTheFramesBetweenTheRunInAndTheLimit) {
    cli::EncoderSettings settings;
    settings.without_silence = true;
    cli::LameStream lame("t.mp3", 11025, settings);
    std::vector<std::int16_t> samples(40 * 576);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i * 7919) % 20000 - 10000);
    }
    std::vector<unsigned char> stream;
    lame.Encode(samples, stream);
    lame.Flush(stream);
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < stream.size();) {
        starts.push_back(at);
        const auto length = cli::Mp3FrameLength(std::span<const unsigned char, 4>(&stream[at], 4));
        ASSERT_GT(length, 0);
        at += static_cast<std::size_t>(length);
    }
    ASSERT_EQ(static_cast<std::int64_t>(starts.size()), lame.Frames());
    for (const std::size_t piece : {1U, 3U, 100U, 4096U}) {
        cli::Mp3FrameRange range(4);
        std::vector<unsigned char> kept;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            if (at + piece > starts[10] && !range.limit()) {
                range.Limit(20);
            }
            ASSERT_TRUE(range.Take(
                std::span(stream).subspan(at, std::min(piece, stream.size() - at)), kept));
        }
        EXPECT_TRUE(range.whole());
        EXPECT_EQ(range.kept(), 20) << piece;
        EXPECT_EQ(kept, std::vector<unsigned char>(
                            stream.begin() + static_cast<std::ptrdiff_t>(starts[4]),
                            stream.begin() + static_cast<std::ptrdiff_t>(starts[24])))
            << piece;
    }
    cli::Mp3FrameRange broken(0);
    std::vector<unsigned char> kept;
    EXPECT_FALSE(broken.Take(std::vector<unsigned char>{'I', 'D', '3', 4, 0}, kept));
}

}  // namespace
}  // namespace tolvek
