// A text that is not a regular file would hang the job: a pipe without a writer blocks its
// opening, a device like /dev/zero never ends its counting pass. The job refuses it when
// it opens the text, before any pump and before its output is made: a file already at the
// output's path stays as it was.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "child_process.h"
#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// A listening Unix socket at path, closed with the object.
class SocketFile {
public:
    explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (fd_ < 0 ||
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            throw std::runtime_error("cannot bind a socket at " + path);
        }
    }
    ~SocketFile() { ::close(fd_); }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

private:
    int fd_;
};

std::string Refusal(const std::string& path) {
    return "„" + path + "“ ist keine gewöhnliche Datei und kann nicht als Text gelesen werden";
}

class SpecialTextTest : public ::testing::Test {
protected:
    void ExpectRefused(const std::string& text_path) {
        test::WriteFileBytes(output_path_, "a finished file");
        int pumps = 0;
        try {
            RenderTextFile(
                text_path, output_path_, GeneratorSettings{}, [&] { ++pumps; },
                [](std::int32_t) {});
            ADD_FAILURE() << text_path << " was keyed";
        } catch (const JobRefusedError& error) {
            EXPECT_EQ(error.what(), Refusal(text_path));
        }
        EXPECT_EQ(pumps, 0) << text_path;
        EXPECT_EQ(test::ReadFileBytes(output_path_), "a finished file") << text_path;
    }

    test::TempDir dir_;
    const std::string output_path_ = dir_.File("out.wav");
};

TEST_F(SpecialTextTest, ANamedPipeWithoutAWriterIsRefused) {
    const std::string fifo = dir_.File("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectRefused(fifo);
}

TEST_F(SpecialTextTest, DevicesAreRefused) {
    ExpectRefused("/dev/zero");
    ExpectRefused("/dev/null");
}

TEST_F(SpecialTextTest, ASocketIsRefused) {
    const std::string socket_path = dir_.File("socket.txt");
    const SocketFile socket(socket_path);
    ExpectRefused(socket_path);
}

TEST_F(SpecialTextTest, TheCommandLineShowsTheRefusal) {
    const test::ProcessResult result = test::RunProcess(
        {.args = {TOLVEK_CLI_PATH, "text", "--no-progress", "-o", output_path_, "/dev/zero"}});
    EXPECT_EQ(result.exit_code, 1);
    // The command line looks at its inputs before the job and names the input first.
    EXPECT_EQ(result.err,
              "/dev/zero: Ist keine gewöhnliche Datei und kann nicht als Text gelesen werden.\n");
}

}  // namespace
}  // namespace tolvek
