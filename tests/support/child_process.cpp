/*
 * Starts a program or a function in a child process, collects its output and reports how it ended.
 * Start uses posix_spawn where it can and fork where code must run in the child, then hands the
 * pipes' read ends to two Output threads. Wait, WaitFor and the destructor go through Reap, which
 * stores result_ once; from then on the pid is no longer used for waiting or signalling.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace tolvek::test {

namespace {

// Must be called directly after the failing call, before anything else can change errno.
[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Spares 0 to 2, which hold the child's standard streams by then, and skips the -1 of a descriptor
// that was not opened.
void CloseAbove2(int fd) {
    if (fd > STDERR_FILENO) {
        ::close(fd);
    }
}

// Both ends of a pipe, closed on exec so that no other child holds them open.
struct Pipe {
    // -1 marks an end that was closed or handed over, so the destructor does not close it again.
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            ThrowSystemError("pipe2");
        }
        read_end = ends[0];
        write_end = ends[1];
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        if (read_end >= 0) {
            ::close(read_end);
        }
        CloseWrite();
    }
    void CloseWrite() {
        if (write_end >= 0) {
            ::close(std::exchange(write_end, -1));
        }
    }
    // Passes ownership of the read end to the caller.
    int TakeRead() { return std::exchange(read_end, -1); }
};

// This process's environment with the command's changes, as NAME=value entries.
std::vector<std::string> ChildEnvironment(const Command& command) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Split at the first '=', so A=b=c gives the name A and the value b=c.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            env[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    // The order sets the precedence: the tester's locale goes first, then the command's locale is
    // set, then unset removes names, and environment has the last word. A name in both unset and
    // environment is therefore set.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG", "LANGUAGE"}) {
        env.erase(name);
    }
    env["LC_ALL"] = command.locale;
    env["LANG"] = command.locale;
    for (const std::string& name : command.unset) {
        env.erase(name);
    }
    for (const auto& [name, value] : command.environment) {
        env[name] = value;
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers lead into texts, which must stay alive and unchanged while they are used. The
// closing null is what exec and posix_spawn take as the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn file actions that free themselves.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

    void Open(int fd, const char* path, int flags) {
        posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0);
    }
    // A descriptor dup'ed onto itself loses its close-on-exec flag.
    void Dup(int fd, int to) { posix_spawn_file_actions_adddup2(&actions_, fd, to); }
    void ChangeFolder(const std::string& folder) {
        posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

// One output stream of the child, read into memory by a thread of its own until its end.
class ChildProcess::Output {
public:
    // Takes ownership of read_end and closes it in the destructor, after the thread is done with
    // it.
    explicit Output(int read_end) : fd_(read_end), reader_([this] { Drain(); }) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (reader_.joinable()) {
            reader_.join();
        }
        ::close(fd_);
    }

    // Everything written, once the child and whatever it shared the stream with are gone.
    std::string Take() {
        // Joining first means that the reader has finished with text_, so no lock is needed. The
        // text is moved out, so a stream can be taken only once; Reap sees to that.
        if (reader_.joinable()) {
            reader_.join();
        }
        return std::move(text_);
    }

private:
    void Drain() {
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // 0 is the end of the stream, reached when its last write end is closed; a read error
            // ends the thread as well.
            if (got <= 0) {
                return;
            }
            text_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    int fd_;
    std::string text_;
    std::thread reader_;  // last, so that it starts once the rest is there
};

ChildProcess::ChildProcess(const Command& command) {
    Start(&command, nullptr);
}

ChildProcess::ChildProcess(const std::function<int()>& body) {
    Start(nullptr, &body);
}

// Exactly one of command and body is non-null. Of the two ways to start, only fork continues into
// the child's block below; after posix_spawnp, pid_ is the child's pid and this process skips that
// block.
void ChildProcess::Start(const Command* command, const std::function<int()>* body) {
    // Everything the child needs is made before the fork: it must not allocate.
    std::vector<std::string> args = command != nullptr ? command->args : std::vector<std::string>{};
    std::vector<std::string> env =
        command != nullptr ? ChildEnvironment(*command) : std::vector<std::string>{};
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const char* const stdin_path = command != nullptr ? command->stdin_path.c_str() : "/dev/null";
    const bool capture = command == nullptr || command->capture;
    if (command != nullptr && args.empty()) {
        throw std::invalid_argument("a command needs a program");
    }
    Pipe out;
    Pipe err;
    if (body == nullptr && !command->in_child) {
        // posix_spawn copies none of this process's memory, so the child's peak RSS is its own.
        SpawnActions actions;
        actions.Open(STDIN_FILENO, stdin_path, O_RDONLY);
        if (capture) {
            actions.Dup(out.write_end, STDOUT_FILENO);
            actions.Dup(err.write_end, STDERR_FILENO);
        } else {
            actions.Open(STDOUT_FILENO, "/dev/null", O_WRONLY);
            actions.Open(STDERR_FILENO, "/dev/null", O_WRONLY);
        }
        if (command->keep_fd >= 0) {
            actions.Dup(command->keep_fd, command->keep_fd);
        }
        // The actions run in the order they were added. With the folder changed last, a relative
        // stdin_path is still looked up from this process's folder; the forked child keeps the
        // same order.
        if (!command->folder.empty()) {
            actions.ChangeFolder(command->folder);
        }
        // posix_spawnp returns its error number instead of setting errno, so ThrowSystemError
        // would report the wrong cause.
        if (const int error =
                ::posix_spawnp(&pid_, argv[0], actions.get(), nullptr, argv.data(), envp.data());
            error != 0) {
            throw std::system_error(error, std::generic_category(), "posix_spawn " + args[0]);
        }
    } else {
        // A body or a limit must run in the child itself.
        pid_ = ::fork();
        if (pid_ < 0) {
            ThrowSystemError("fork");
        }
    }
    if (pid_ == 0) {
        const int in = ::open(stdin_path, O_RDONLY);
        const int null = capture ? -1 : ::open("/dev/null", O_WRONLY);
        const int out_fd = capture ? out.write_end : null;
        const int err_fd = capture ? err.write_end : null;
        // Without capture, a failed open of /dev/null leaves out_fd at -1 and is caught here too.
        if (in < 0 || out_fd < 0 || ::dup2(in, STDIN_FILENO) < 0 ||
            ::dup2(out_fd, STDOUT_FILENO) < 0 || ::dup2(err_fd, STDERR_FILENO) < 0) {
            ::_exit(125);
        }
        // Close-on-exec covers a program, but a body never execs, so the child's spare copies are
        // closed by hand.
        for (const int fd : {in, null, out.read_end, out.write_end, err.read_end, err.write_end}) {
            CloseAbove2(fd);
        }
        // The child must leave through _exit: returning would run the rest of the test a second
        // time. Its own failures have distinct codes: 124 for an exception from the body, 125 for
        // the standard streams, 126 for the folder and 127 for a program that could not be
        // executed.
        if (body != nullptr) {
            try {
                ::_exit((*body)());
            } catch (...) {
                ::_exit(124);
            }
        }
        if (!command->folder.empty() && ::chdir(command->folder.c_str()) != 0) {
            ::_exit(126);
        }
        // Clears close-on-exec, so that the descriptor survives the exec.
        if (command->keep_fd >= 0) {
            ::fcntl(command->keep_fd, F_SETFD, 0);
        }
        if (command->in_child) {
            command->in_child();
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Must come before the output is awaited: a read end reports the end of its stream only when
    // no write end is open, so a copy kept here would leave Drain reading and Take joining
    // forever.
    out.CloseWrite();
    err.CloseWrite();
    // Without capture, out_ and err_ stay null, and Reap leaves the texts empty.
    if (capture) {
        out_ = std::make_unique<Output>(out.TakeRead());
        err_ = std::make_unique<Output>(err.TakeRead());
    }
}

ChildProcess::~ChildProcess() {
    if (result_) {
        return;
    }
    try {
        Signal(SIGTERM);
        // The child has 5 seconds to end on SIGTERM; SIGKILL cannot be caught, so the unlimited
        // Wait can follow it.
        if (!WaitFor(std::chrono::seconds(5))) {
            Signal(SIGKILL);
            Wait();
        }
    } catch (const std::exception&) {
        // Nothing more to be done for a child that cannot be reaped.
    }
}

void ChildProcess::Signal(int signal_number) const {
    // Once the child is reaped, its pid may belong to another process, so nothing is sent.
    if (!result_) {
        ::kill(pid_, signal_number);
    }
}

bool ChildProcess::Catches(int signal_number) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            // The mask is hexadecimal, with signal n at bit n - 1: 4002 has bits 1 and 14 set, for
            // SIGINT (2) and SIGTERM (15). If the status file cannot be read, the answer is false.
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (signal_number - 1)) & 1U) != 0;
        }
    }
    return false;
}

// Returns true once result_ is there. With block false, wait4 gives 0 for a child that still runs,
// and nothing is changed.
bool ChildProcess::Reap(bool block) {
    if (result_) {
        return true;
    }
    int status = 0;
    rusage usage{};
    pid_t reaped = 0;
    while ((reaped = ::wait4(pid_, &status, block ? 0 : WNOHANG, &usage)) < 0) {
        if (errno != EINTR) {
            ThrowSystemError("wait4");
        }
    }
    if (reaped == 0) {
        return false;
    }
    ProcessResult result;
    // An exit with 3 gives exit_code 3 and signal 0; a death by SIGKILL gives -1 and 9.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.peak_rss_kib = usage.ru_maxrss;
    // Take joins the readers, so even with block false the result is complete only after both
    // streams have ended.
    if (out_ && err_) {
        result.out = out_->Take();
        result.err = err_->Take();
    }
    result_ = std::move(result);
    return true;
}

ProcessResult ChildProcess::Wait() {
    Reap(true);
    return *result_;
}

std::optional<ProcessResult> ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is looked at before the clock, so a timeout of 0 still reports one that has
    // already ended.
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result_;
}

// Wait has set result_ by the time child is destroyed, so its destructor sends no signal.
ProcessResult RunProcess(const Command& command) {
    ChildProcess child(command);
    return child.Wait();
}

}  // namespace tolvek::test
