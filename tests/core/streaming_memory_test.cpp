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

// A word list is held in about its own size, however short its words, from a file and from
// standard input alike.
TEST(StreamingMemory, AWordListTakesAboutItsOwnSizeInMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer adds a shadow of an eighth of the heap and keeps freed "
                    "blocks, so the peak is no longer the list's own; the plain build measures it";
#endif
    test::TempDir dir;
    const std::string words = "CQ DE TU 73 K R\n";
    constexpr std::size_t kLarge = 32 * 1024 * 1024;
    std::string list;
    list.reserve(kLarge);
    while (list.size() + words.size() <= kLarge) {
        list += words;
    }
    const std::string large = dir.File("large.txt");
    const std::string small = dir.File("small.txt");
    test::WriteFileBytes(large, list);
    test::WriteFileBytes(small, words);
    const auto peak_kib = [&](const std::string& path, bool standard_input) {
        const test::ProcessResult result = test::RunProcess(
            {.args = {TOLVEK_CLI_PATH, "practice", "--words", standard_input ? "-" : path,
                      "--minutes", "1", "--seed", "1", "-o", dir.File("lesson.wav")},
             .stdin_path = standard_input ? path : "/dev/null"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return result.peak_rss_kib;
    };
    for (const bool standard_input : {false, true}) {
        const long grown_kib = peak_kib(large, standard_input) - peak_kib(small, standard_input);
        const auto list_kib = static_cast<long>(list.size() / 1024);
        EXPECT_LT(grown_kib, list_kib * 5 / 4)
            << (standard_input ? "stdin: " : "file: ") << grown_kib << " KiB for a list of "
            << list_kib << " KiB";
    }
}

}  // namespace
}  // namespace tolvek
