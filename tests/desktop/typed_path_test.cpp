// A person types or pastes the full path of an existing text into the open dialog and
// presses Return: the text is keyed, whatever the folder's name and wherever the home
// folder lies, at the first attempt and at every one after it.

#include <filesystem>

#include "file_bytes.h"
#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

class TypedPath : public ProgramOnDesktop {
protected:
    void SetUp() override {}

    // The program started in its home folder, which holds x.txt and y.txt.
    void StartAtHome(const std::string& home) {
        std::filesystem::create_directories(home);
        WriteFileBytes(home + "/x.txt", "CQ");
        WriteFileBytes(home + "/y.txt", "EE");
        Start({{"HOME", home}}, home);
    }

    // Opens "Text in Wave", replaces the name by path and presses Return; true once the
    // dialog has closed and wave exists.
    bool KeyTypedPath(const std::string& path, const std::string& wave) {
        std::filesystem::remove(wave);
        session_->Click(window_, kTextInWave.x, kTextInWave.y);
        const auto dialog = WaitForSecondWindow();
        if (!dialog || dialog->name != "Öffnen") {
            ADD_FAILURE() << "no open dialog";
            return false;
        }
        session_->Key("ctrl+a");
        session_->Key("BackSpace");
        session_->Type(path);
        session_->Key("Return");
        const bool closed = WaitUntilClosed(*dialog);
        if (!closed) {
            // Out of the dialog again, so the next attempt starts from the window.
            session_->Key("Escape");
            session_->Key("Escape");
            WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience);
            return false;
        }
        return WaitUntil([&] { return std::filesystem::exists(wave); }, kPatience) &&
               WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience);
    }
};

TEST_F(TypedPath, IsAcceptedInAHomeFolderOfOneLetter) {
    const std::string home = folder_.File("h");
    StartAtHome(home);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_TRUE(KeyTypedPath(home + "/x.txt", home + "/x.wav")) << "attempt " << attempt;
    }
}

TEST_F(TypedPath, IsAcceptedForTheOtherTextAndInADeeperHome) {
    const std::string home = folder_.File("qa-window/home7");
    StartAtHome(home);
    for (const char* const name : {"x", "y", "x", "y"}) {
        EXPECT_TRUE(KeyTypedPath(home + "/" + name + ".txt", home + "/" + name + ".wav"))
            << name << ".txt";
    }
}

TEST_F(TypedPath, IsAcceptedAsTheBareName) {
    const std::string home = folder_.File("h");
    StartAtHome(home);
    EXPECT_TRUE(KeyTypedPath("x.txt", home + "/x.wav"));
}

}  // namespace
}  // namespace tolvek::test
