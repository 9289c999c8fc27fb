/*
 * Checks what WriteToDescriptor reports and what ends up behind a real descriptor. The cases cover
 * a full write, a device without space, a file size limit that stops the write midway, and a write
 * at an offset. Where a regular file is involved, its content is read back and compared, so a
 * wrong count and misplaced bytes both show.
 */
#include "wave/descriptor_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <span>
#include <string>

#include "child_process.h"
#include "file_bytes.h"
#include "temp_dir.h"
#include "wave/unique_fd.h"

namespace tolvek {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// The span borrows the string's characters and owns nothing. A temporary argument works within one
// call expression, since it lives until the full expression ends; a span kept in a variable needs
// a string that outlives it.
std::span<const std::byte> BytesOf(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Bytes that tell their positions apart, more than one write's worth of a pipe or a page.
std::string CountingBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // 4096 % 26 is 14, so a 4096-byte block that is lost or doubled changes the letters that
        // follow.
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    return bytes;
}

UniqueFd OpenForWriting(const std::string& path, int flags = O_TRUNC) {
    return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666));
}

TEST(DescriptorWriteTest, AllBytesReachARealFile) {
    const TempDir dir;
    const std::string path = dir.File("out.bin");
    const std::string bytes = CountingBytes(300'000);
    {
        const UniqueFd fd = OpenForWriting(path);
        ASSERT_TRUE(fd.is_open());
        const DescriptorWriteResult result = WriteToDescriptor(fd.get(), BytesOf(bytes));
        EXPECT_TRUE(result.complete());
        EXPECT_EQ(result.error_number, 0);
        EXPECT_FALSE(result.took_nothing);
        EXPECT_EQ(result.written, bytes.size());
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST(DescriptorWriteTest, AFullDeviceReportsNoSpaceAndNothingWritten) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full is not available for writing here";
    }
    // Opened without O_CREAT, unlike OpenForWriting, so that no ordinary file can appear in the
    // device's place.
    const UniqueFd fd(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.is_open());
    const DescriptorWriteResult result = WriteToDescriptor(fd.get(), BytesOf(CountingBytes(100)));
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.error_number, ENOSPC);
    // A failure that comes with an errno is told apart from took_nothing, even when no byte went
    // out.
    EXPECT_FALSE(result.took_nothing);
    EXPECT_EQ(result.written, 0u);
}

TEST(DescriptorWriteTest, AFileSizeLimitReportsTheShortCount) {
    const TempDir dir;
    const std::string path = dir.File("limited.bin");
    constexpr rlim_t kLimit = 5000;
    // The limit binds the child alone; it tells the outcome through its output.
    test::ChildProcess child([&] {
        // By default SIGXFSZ ends the process; once it is ignored, the write past the limit fails
        // with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 124;
        }
        const UniqueFd fd = OpenForWriting(path);
        if (!fd.is_open()) {
            return 125;
        }
        const DescriptorWriteResult result =
            WriteToDescriptor(fd.get(), BytesOf(CountingBytes(12'000)));
        // The parent compares this text as a whole, "5000 27" on Linux. The exit codes 124 to 126
        // tell which step of the child failed.
        const std::string report =
            std::to_string(result.written) + ' ' + std::to_string(result.error_number);
        return ::write(STDOUT_FILENO, report.data(), report.size()) ==
                       static_cast<ssize_t>(report.size())
                   ? 0
                   : 126;
    });
    const test::ProcessResult outcome = child.Wait();
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, std::to_string(kLimit) + ' ' + std::to_string(EFBIG));
    EXPECT_EQ(ReadFileBytes(path), CountingBytes(12'000).substr(0, kLimit));
}

TEST(DescriptorWriteTest, AnOffsetWriteLandsAtItsOffsetAndLeavesThePosition) {
    const TempDir dir;
    const std::string path = dir.File("out.bin");
    const UniqueFd fd = OpenForWriting(path);
    ASSERT_TRUE(fd.is_open());
    ASSERT_TRUE(WriteToDescriptor(fd.get(), BytesOf("0123456789")).complete());
    // Offset 4 replaces the bytes 456. The position stays at 10, so XY lands behind the 9 and not
    // at 7.
    const DescriptorWriteResult result = WriteToDescriptor(fd.get(), BytesOf("abc"), 4);
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.written, 3u);
    // The next plain write goes on where the plain ones left off.
    ASSERT_TRUE(WriteToDescriptor(fd.get(), BytesOf("XY")).complete());
    EXPECT_EQ(ReadFileBytes(path), "0123abc789XY");
}

}  // namespace
}  // namespace tolvek
