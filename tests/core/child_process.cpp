/*
 * Starts a program with posix_spawn, waits for it and hands back its exit code, output and peak
 * memory. The child writes stdout and stderr straight into two files, read only after wait4 has
 * reaped it, so no pipe can fill up and block it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>

#include "temp_dir.h"

extern char** environ;

namespace tolvek::test {

namespace {

// posix_spawn file actions that free themselves.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

    // Only records the open, which happens at the spawn; O_TRUNC then drops what an earlier run
    // left in the same folder.
    void Redirect(int fd, const std::string& path) {
        posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& capture_folder) {
    const std::string out_path = capture_folder + "/child-stdout";
    const std::string err_path = capture_folder + "/child-stderr";
    SpawnActions actions;
    actions.Redirect(1, out_path);
    actions.Redirect(2, err_path);

    std::vector<char*> argv;
    for (const std::string& arg : args) {
        // posix_spawn wants char* without const; the pointers stay valid because args outlives the
        // call.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns its error rather than setting errno. argv[0] is taken as a path, without
    // a search of PATH, so args must not be empty.
    if (const int error = posix_spawn(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
        error != 0) {
        throw std::system_error(error, std::generic_category(), "posix_spawn " + args[0]);
    }
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "wait4");
        }
    }
    ProcessResult result;
    // A child ended by a signal has no exit code and gives -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFileBytes(out_path);
    result.err = ReadFileBytes(err_path);
    result.peak_rss_kib = usage.ru_maxrss;
    return result;
}

}  // namespace tolvek::test
