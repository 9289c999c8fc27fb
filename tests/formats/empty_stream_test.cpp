#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "sound_file.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

bool OnPath(const std::string& program) {
    std::istringstream folders(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

struct Decoder {
    std::string format;
    std::vector<std::string> check;  // the file's path is added at the end
};

// The decoders people use, each in its testing mode; every one fails on a 0-byte file except
// mpg123, so the MP3 is also opened by libsndfile.
const std::vector<Decoder> kDecoders = {
    {"flac", {"flac", "--test", "--silent"}},
    {"ogg", {"oggdec", "--quiet", "--output", "/dev/null"}},
    {"opus", {"opusdec", "--quiet", "--force-wav"}},
    {"mp3", {"mpg123", "--test", "--quiet"}},
};

// A text with no sound, or none at all, still gives a file that every decoder opens.
TEST(EmptyStream, ATextWithoutSoundGivesAFileEveryDecoderOpens) {
    const test::TempDir dir;
    for (const Decoder& decoder : kDecoders) {
        if (!OnPath(decoder.check.front())) {
            ADD_FAILURE() << decoder.check.front() << " is missing (scripts/install-deps test)";
            continue;
        }
        for (const std::string text : {"", "#~"}) {
            const std::string input = dir.File("leer.txt");
            test::WriteFileBytes(input, text);
            const std::string output = dir.File("leer." + decoder.format);
            const test::ProcessResult keyed =
                test::RunProcess({.args = {TOLVEK_CLI_PATH, "text", "-o", output, input}});
            ASSERT_EQ(keyed.exit_code, 0) << keyed.err;
            std::vector<std::string> check = decoder.check;
            check.push_back(output);
            if (decoder.format == "opus") {
                check.push_back("/dev/null");
            }
            const test::ProcessResult decoded = test::RunProcess({.args = check});
            EXPECT_EQ(decoded.exit_code, 0)
                << decoder.format << " of \"" << text << "\": " << decoded.err << decoded.out;
            if (decoder.format == "mp3") {
                EXPECT_NO_THROW(test::ReadSoundFile(output));
            }
        }
    }
}

}  // namespace
}  // namespace tolvek
