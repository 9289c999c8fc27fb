// Words written as one store land exactly as their two bytes would, also where they meet
// the end of the write buffer at an odd offset.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

TEST(WriterWordsTest, WordsAfterAnOddByteMatchTheirBytesAcrossBufferEnds) {
    const test::TempDir folder;
    const std::string path = folder.File("words.bin");

    // Several times the write buffer, so that words straddle its end more than once.
    constexpr std::int32_t kWords = 700'000;
    std::vector<unsigned char> expected{0xA5};
    {
        WaveWriter writer;
        writer.CreateOutput(path);
        writer.WriteByte(0xA5);
        for (std::int32_t i = 0; i < kWords; ++i) {
            // Wrapping products: negative words and bits above the low 16 alike.
            const auto word =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(i) * 2654435761u);
            writer.WriteWord(word);
            expected.push_back(static_cast<unsigned char>(word & 0xFF));
            expected.push_back(static_cast<unsigned char>((word >> 8) & 0xFF));
        }
        writer.WriteWord(-15408);
        writer.CloseOutput();
    }
    expected.push_back(0xD0);
    expected.push_back(0xC3);

    const std::string bytes = test::ReadFileBytes(path);
    const std::vector<unsigned char> written(bytes.begin(), bytes.end());
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(written.size(), 1u + 2 * (kWords + 1));
}

}  // namespace
}  // namespace tolvek
