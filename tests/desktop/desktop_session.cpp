#include "desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tolvek::test {

namespace {

using namespace std::chrono_literals;

std::map<std::string, std::string> CurrentEnvironment() {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            env[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return env;
}

bool OnPath(const std::string& program) {
    const char* const path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Forks and runs args with env; stdout goes to out_fd where it is not -1.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& folder, int keep_fd, int out_fd) {
    std::vector<std::string> env_text;
    for (const auto& [name, value] : env) {
        env_text.push_back(name + "=" + value);
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : env_text) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork for " + args.at(0));
    }
    if (pid == 0) {
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        if (keep_fd >= 0) {
            ::fcntl(keep_fd, F_SETFD, 0);
        }
        if (out_fd >= 0) {
            ::dup2(out_fd, STDOUT_FILENO);
        }
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDERR_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
}

std::vector<std::string> MissingDesktopPrograms() {
    std::vector<std::string> missing;
    for (const char* const program : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}) {
        if (!OnPath(program)) {
            missing.emplace_back(program);
        }
    }
    return missing;
}

ChildProcess::ChildProcess(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env, const std::string& folder,
                           int keep_fd)
    : pid_(Spawn(args, env, folder, keep_fd, -1)) {}

ChildProcess::~ChildProcess() {
    if (reaped_) {
        return;
    }
    ::kill(pid_, SIGTERM);
    if (!WaitForExit(5s)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    std::optional<int> status;
    WaitUntil(
        [&] {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                reaped_ = true;
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
            return reaped_;
        },
        timeout);
    return status;
}

DesktopSession::DesktopSession(int width, int height) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    // Xvfb picks a free display itself and writes its number into the pipe when it is ready.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                 "-nolisten", "tcp", "-noreset"},
        CurrentEnvironment(), std::string(), fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (::poll(&ready, 1, 30000) == 1) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;
    window_manager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, Environment());
    if (!WaitUntil(
            [this] {
                return Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                       std::string::npos;
            },
            30s)) {
        throw std::runtime_error("openbox did not start");
    }
}

DesktopSession::~DesktopSession() {
    window_manager_.reset();
    server_.reset();
}

std::map<std::string, std::string> DesktopSession::Environment() const {
    std::map<std::string, std::string> env = CurrentEnvironment();
    env["DISPLAY"] = display_;
    env["QT_QPA_PLATFORM"] = "xcb";
    env.erase("QT_SCALE_FACTOR");
    env.erase("WAYLAND_DISPLAY");
    return env;
}

std::string DesktopSession::Run(const std::vector<std::string>& args) const {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const pid_t pid = Spawn(args, Environment(), std::string(), -1, fds[1]);
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return out;
}

std::unique_ptr<ChildProcess> DesktopSession::StartProgram(
    const std::string& folder, const std::map<std::string, std::string>& extra) const {
    std::map<std::string, std::string> env = Environment();
    for (const auto& [name, value] : extra) {
        env[name] = value;
    }
    return std::make_unique<ChildProcess>(std::vector<std::string>{TOLVEK_PROGRAM_PATH}, env,
                                          folder);
}

std::vector<XWindow> DesktopSession::VisibleWindows() const {
    std::vector<XWindow> windows;
    std::istringstream ids(Run({"xdotool", "search", "--onlyvisible", "--class", "tolvek"}));
    std::string id;
    while (ids >> id) {
        std::string name = Run({"xdotool", "getwindowname", id});
        if (!name.empty() && name.back() == '\n') {
            name.pop_back();
        }
        windows.push_back({id, name});
    }
    return windows;
}

std::optional<XWindow> DesktopSession::WaitForWindow(const std::string& name,
                                                     std::chrono::milliseconds timeout) const {
    std::optional<XWindow> found;
    WaitUntil(
        [&] {
            for (const XWindow& window : VisibleWindows()) {
                if (window.name == name) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

bool DesktopSession::WaitUntilGone(const std::string& name,
                                   std::chrono::milliseconds timeout) const {
    return WaitUntil(
        [&] {
            for (const XWindow& window : VisibleWindows()) {
                if (window.name == name) {
                    return false;
                }
            }
            return true;
        },
        timeout);
}

void DesktopSession::Key(const std::string& keys) const {
    Run({"xdotool", "key", keys});
}

void DesktopSession::Type(const std::string& text) const {
    Run({"xdotool", "type", "--delay", "40", text});
}

void DesktopSession::Click(const XWindow& window, int x, int y) const {
    Run({"xdotool", "mousemove", "--window", window.id, std::to_string(x), std::to_string(y),
         "click", "1"});
}

}  // namespace tolvek::test
