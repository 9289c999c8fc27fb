// The program keeps nothing between runs: started with a fresh home and configuration
// folder, its dialogs used and its window closed, it has made no file there. Nor does it open
// the settings file that Qt's dialog left there in an earlier run, or change it.

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

// Every file and folder below folder, by its path inside it, sorted.
std::vector<std::string> EverythingBelow(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        paths.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The names of the files in a folder that any process opens while the watch lasts, through
// the kernel's notices (inotify).
class OpenWatch {
public:
    explicit OpenWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0) {
            throw std::runtime_error("cannot watch " + folder);
        }
    }
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Those opened so far, each once, sorted.
    std::vector<std::string> OpenedNames() const {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* const event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    names.emplace_back(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }

private:
    int fd_;
};

class NoSettings : public ProgramOnDesktop {
protected:
    void SetUp() override {}

    void StartWithFreshHome() {
        Start({{"HOME", home_.path().string()}, {"XDG_CONFIG_HOME", home_.File("config")}});
    }

    // Clicks the command, types name into its dialog and presses Return; true once wave is
    // written and only the window is left.
    bool TypeIntoDialog(Place command, const std::string& name, const std::string& wave) {
        session_->Click(window_, command.x, command.y);
        const auto dialog = WaitForSecondWindow();
        if (!dialog) {
            ADD_FAILURE() << "no dialog opened";
            return false;
        }
        session_->Type(name);
        session_->Key("Return");
        return WaitUntilClosed(*dialog) &&
               WaitUntil([&] { return std::filesystem::exists(wave); }, kPatience) &&
               WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience);
    }

    // Closes the window as a person does, so that Qt runs its whole ending.
    void Quit() {
        session_->Key("alt+F4");
        const auto status = program_->WaitFor(kPatience);
        ASSERT_TRUE(status) << "the program did not quit";
        EXPECT_EQ(status->exit_code, 0);
    }

    TempDir home_;
};

TEST_F(NoSettings, UsingTheDialogsAndQuittingMakesNoFileInTheHome) {
    WriteFileBytes(folder_.File("brief.txt"), "CQ");
    StartWithFreshHome();
    EXPECT_TRUE(TypeIntoDialog(kTextInWave, "brief.txt", folder_.File("brief.wav")));
    EXPECT_TRUE(TypeIntoDialog(kSineTone, "ton", folder_.File("ton.wav")));
    Quit();
    EXPECT_EQ(EverythingBelow(home_.path()), std::vector<std::string>{});
}

TEST_F(NoSettings, WhatQtsDialogLeftInAnEarlierRunIsNeitherReadNorChanged) {
    WriteFileBytes(folder_.File("brief.txt"), "CQ");
    const std::string left =
        "[FileDialog]\nhistory=file:///\nlastVisited=file:///\n"
        "sidebarWidth=0\nviewMode=List\n";
    std::filesystem::create_directory(home_.File("config"));
    WriteFileBytes(home_.File("config/QtProject.conf"), left);
    const OpenWatch watch(home_.File("config"));
    StartWithFreshHome();
    EXPECT_TRUE(TypeIntoDialog(kTextInWave, "brief.txt", folder_.File("brief.wav")));
    EXPECT_TRUE(TypeIntoDialog(kSineTone, "ton", folder_.File("ton.wav")));
    Quit();
    EXPECT_EQ(watch.OpenedNames(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(home_.File("config/QtProject.conf")), left);
    EXPECT_EQ(EverythingBelow(home_.path()),
              (std::vector<std::string>{"config", "config/QtProject.conf"}));
}

}  // namespace
}  // namespace tolvek::test
