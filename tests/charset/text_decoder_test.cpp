#include <gtest/gtest.h>

#include <string>

#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;

constexpr KeyingStyle kExtended{.charset = Charset::kExtended};

// The text job feeds the decoder byte by byte, between its pump and progress calls: a
// character whose bytes span several calls, and a prosign over many, key as in the string
// job, and the pump and the progress still come once per byte.
TEST(TextDecoderTest, TextJobKeysCharactersSpanningSeveralBytes) {
    const test::TempDir dir;
    const std::string text_path = dir.File("text.txt");
    const std::string text = "Grüße <AR> \xF0\x9F\x93\xBB <KN";
    test::WriteFileBytes(text_path, text);
    std::int64_t pumps = 0;
    std::int64_t reports = 0;
    RenderTextFile(
        text_path, dir.File("text.wav"), {}, [&] { ++pumps; }, [&](std::int32_t) { ++reports; },
        kExtended);
    RenderString(dir.File("string.wav"), text, {}, kExtended);
    EXPECT_EQ(ReadFileBytes(dir.File("text.wav")), ReadFileBytes(dir.File("string.wav")));
    EXPECT_EQ(pumps, 2 * std::ssize(text));
    EXPECT_EQ(reports, std::ssize(text));
}

TEST(TextDecoderTest, ProsignKeysTheElementsOfItsLettersWithoutLetterGaps) {
    const test::TempDir dir;
    RenderString(dir.File("prosign.wav"), "<AR>", {}, kExtended);
    // .-.-. is the pattern of +, which the window's table has.
    RenderString(dir.File("plus.wav"), "+", {});
    EXPECT_EQ(ReadFileBytes(dir.File("prosign.wav")), ReadFileBytes(dir.File("plus.wav")));
}

}  // namespace
}  // namespace tolvek
