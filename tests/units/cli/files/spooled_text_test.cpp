/*
 * Feeds text through a pipe into the spool and checks that it comes back byte for byte, from
 * memory up to a bound and from a temporary file beyond it. The fixture points TMPDIR at a folder
 * of its own, which shows whether a file keeps a name there, both while the spool lives and after
 * it is gone.
 */
#include "cli/files/spooled_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek::cli {
namespace {

// Sets TMPDIR to a fresh folder for the test's time.
class SpooledTextTest : public ::testing::Test {
protected:
    SpooledTextTest() {
        if (const char* old = std::getenv("TMPDIR")) {
            old_tmpdir_ = old;
        }
        ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    ~SpooledTextTest() override {
        if (old_tmpdir_.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        }
    }

    // The text spooled from a pipe that a thread fills with it.
    void Spool(const std::string& text, std::size_t bound, bool expect_on_disk) {
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        // A pipe holds a limited amount, so writing a long text before anyone reads would block
        // for good; closing the write end marks the end of the text.
        std::thread writer([&] {
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t put = ::write(pipe_ends[1], text.data() + done, text.size() - done);
                ASSERT_GT(put, 0);
                done += static_cast<std::size_t>(put);
            }
            ::close(pipe_ends[1]);
        });
        int pumped = 0;
        {
            const SpooledText spooled(
                pipe_ends[0], [&] { ++pumped; }, bound);
            writer.join();
            EXPECT_EQ(spooled.on_disk(), expect_on_disk);
            EXPECT_EQ(test::ReadFileBytes(spooled.path()), text);
            EXPECT_TRUE(std::filesystem::is_empty(tmp_.path())) << "the spool keeps no name";
        }
        ::close(pipe_ends[0]);
        EXPECT_GT(pumped, 0);
        EXPECT_TRUE(std::filesystem::is_empty(tmp_.path()));
    }

    // Built before the constructor's body names it in TMPDIR, and destroyed only after the
    // destructor's body has put the old value back.
    test::TempDir tmp_;
    std::string old_tmpdir_;
};

TEST_F(SpooledTextTest, ATextWithinTheBoundStaysInMemory) {
    // 5006 bytes, with the control byte 0x1A kept as plain data.
    Spool(std::string(5000, 'E') + "\x1A rest", 1 << 20, false);
}

TEST_F(SpooledTextTest, ALongerTextGoesToATemporaryFileThatLeavesNothingBehind) {
    std::string text;
    for (int k = 0; text.size() < 300'000; ++k) {
        text += "line " + std::to_string(k) + "\r\n";
    }
    Spool(text, 100'000, true);
}

TEST_F(SpooledTextTest, AnEmptyInputGivesAnEmptyText) {
    Spool("", 100, false);
}

}  // namespace
}  // namespace tolvek::cli
