/*
 * Starts the command-line tool with posix_spawn, its three standard streams bound to files, and
 * hands its exit code and output to the tests. The constructor starts the child and keeps its pid,
 * on which signalling, the /proc lookup and waiting all work. Wait reaps the child and clears the
 * pid; read the captured output after it, when the child has finished writing.
 */
#include "cli_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "temp_dir.h"

extern char** environ;

namespace tolvek::test {

namespace {

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

    void Open(int fd, const std::string& path, int flags) {
        posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), flags, 0644);
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

CliChild::CliChild(const std::vector<std::string>& args, const std::string& capture_folder,
                   const std::string& stdin_path)
    : out_path_(capture_folder + "/child-stdout"), err_path_(capture_folder + "/child-stderr") {
    SpawnActions actions;
    actions.Open(0, stdin_path, O_RDONLY);
    actions.Open(1, out_path_, O_WRONLY | O_CREAT | O_TRUNC);
    actions.Open(2, err_path_, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<std::string> full = args;
    full.insert(full.begin(), TOLVEK_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& arg : full) {
        // These pointers reach into the strings of full, so full must stay unchanged until
        // posix_spawn has returned.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // posix_spawn returns its error number instead of setting errno.
    if (const int error = posix_spawn(&pid_, argv[0], actions.get(), nullptr, argv.data(), environ);
        error != 0) {
        throw std::system_error(error, std::generic_category(), "posix_spawn");
    }
}

CliChild::~CliChild() {
    // After Wait the pid is -1, so a child already reaped is neither killed nor awaited again.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
}

void CliChild::Signal(int signal_number) const {
    ::kill(pid_, signal_number);
}

bool CliChild::Catches(int signal_number) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            // Bit n - 1 stands for signal n: SIGTERM, 15, is bit 14, so a mask of 4000 hex gives
            // true.
            return ((mask >> (signal_number - 1)) & 1U) != 0;
        }
    }
    return false;
}

int CliChild::Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        // A signal handled in this process can interrupt waitpid; only then is the wait retried.
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string CliChild::Err() const {
    return ReadFileBytes(err_path_);
}

std::string CliChild::Out() const {
    return ReadFileBytes(out_path_);
}

CliResult RunCli(const std::vector<std::string>& args, const std::string& capture_folder,
                 const std::string& stdin_path) {
    CliChild child(args, capture_folder, stdin_path);
    CliResult result;
    result.exit_code = child.Wait();
    result.out = child.Out();
    result.err = child.Err();
    return result;
}

}  // namespace tolvek::test
