// Encoded files stream too: the queue to the encoding thread is bounded, so peak memory does
// not grow with the text.

#include <gtest/gtest.h>

#include <cstdlib>

#include "child_process.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

std::string Text(std::size_t size) {
    const std::string line = "CQ CQ DE TOLVEK TEST 123\r\n";
    std::string text;
    while (text.size() < size) {
        text += line;
    }
    return text.substr(0, size);
}

TEST(EncodedMemory, PeakMemoryOfAnEncodedTextJobDoesNotGrowWithTheText) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in its quarantine, which grows with "
                    "the run: the peak is measured in the plain build";
#endif
    struct Case {
        const char* extension;
        const char* rate;
        std::size_t long_text;
    };
    // Low rates keep the runs short; the long texts still give hours of sound.
    const Case cases[] = {{"flac", "200", 100 * 1024}, {"ogg", "1000", 16 * 1024}};
    test::TempDir dir;
    for (const Case& c : cases) {
        long peak_kib[2] = {};
        const std::size_t sizes[2] = {512, c.long_text};
        for (int i = 0; i < 2; ++i) {
            const std::string text_path = dir.File("text" + std::to_string(i) + ".txt");
            test::WriteFileBytes(text_path, Text(sizes[i]));
            const test::ProcessResult result =
                test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "--rate", c.rate, "--tempo",
                                           "150", "--format", c.extension, text_path}});
            ASSERT_EQ(result.exit_code, 0) << result.err;
            peak_kib[i] = result.peak_rss_kib;
        }
        EXPECT_LT(std::abs(peak_kib[1] - peak_kib[0]), 3 * 1024)
            << c.extension << ": short " << peak_kib[0] << " KiB, long " << peak_kib[1] << " KiB";
    }
}

}  // namespace
}  // namespace tolvek
