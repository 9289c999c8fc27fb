// The text job streams: peak memory of the command line does not grow with the text, nor
// with the file it writes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "child_process.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// A text of size bytes made of keyable lines.
std::string Text(std::size_t size) {
    const std::string line = "CQ CQ DE TOLVEK TEST 123\r\n";
    std::string text;
    while (text.size() < size) {
        text += line;
    }
    return text.substr(0, size);
}

TEST(StreamingMemory, PeakMemoryOfATextJobDoesNotGrowWithTheText) {
    test::TempDir dir;
    long peak_kib[2] = {};
    const std::size_t sizes[2] = {1024, 100 * 1024};
    for (int i = 0; i < 2; ++i) {
        const std::string text_path = dir.File("text" + std::to_string(i) + ".txt");
        test::WriteFileBytes(text_path, Text(sizes[i]));
        // 8 samples a unit keeps the run short and still writes about 17 MB for 100 KB.
        const test::ProcessResult result = test::RunProcess(
            {.args = {TOLVEK_CLI_PATH, "text", "--rate", "200", "--tempo", "150", text_path}});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        peak_kib[i] = result.peak_rss_kib;
    }
    EXPECT_LT(std::abs(peak_kib[1] - peak_kib[0]), 3 * 1024)
        << "1 KB: " << peak_kib[0] << " KiB, 100 KB: " << peak_kib[1] << " KiB";
}

}  // namespace
}  // namespace tolvek
