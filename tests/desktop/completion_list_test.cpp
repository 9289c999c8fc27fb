// A name typed into a dialog that completes to a file opens the completion list; Return
// accepts the name and runs the job. Once the dialog is gone no popup of it may be left:
// the next click, key or close request goes where the person aims it.

#include <filesystem>

#include "file_bytes.h"
#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

class CompletionList : public ProgramOnDesktop {
protected:
    // Clicks the command, types name into its dialog's name field until the completion
    // list shows, and presses Return.
    void AcceptCompletedName(Place command, const std::string& title, const std::string& name) {
        session_->Click(window_, command.x, command.y);
        const auto dialog = WaitForSecondWindow();
        ASSERT_TRUE(dialog) << "no dialog opened";
        EXPECT_EQ(dialog->name, title);
        session_->Type(name);
        ASSERT_TRUE(WaitUntil([&] { return session_->VisibleWindows().size() == 3; }, kPatience))
            << "no completion list showed for " << name;
        session_->Key("Return");
        ASSERT_TRUE(WaitUntilClosed(*dialog));
    }
};

TEST_F(CompletionList, IsGoneAfterTheJobAndTheNextClickOpensTheNextDialog) {
    WriteFileBytes(folder_.File("brief.txt"), "CQ CQ");
    AcceptCompletedName(kTextInWave, "Öffnen", "brief.txt");
    EXPECT_TRUE(WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience))
        << "a popup stayed open over the window";
    EXPECT_TRUE(
        WaitUntil([&] { return std::filesystem::exists(folder_.File("brief.wav")); }, kPatience));

    session_->Click(window_, kSineTone.x, kSineTone.y);
    const auto dialog = WaitForSecondWindow();
    ASSERT_TRUE(dialog) << "the click on Sinuston opened no dialog";
    EXPECT_EQ(dialog->name, "Speichern");
    session_->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience));
}

TEST_F(CompletionList, AltF4AfterAJobStartedWithACompletedNameQuitsTheProgram) {
    WriteFileBytes(folder_.File("brief.txt"), std::string(20000, 'E'));
    AcceptCompletedName(kTextInWave, "Öffnen", "brief.txt");
    // Whether the job still runs or is over, the close request must reach the window.
    session_->Key("alt+F4");
    const auto status = program_->WaitFor(kPatience);
    ASSERT_TRUE(status) << "the program did not quit";
    EXPECT_EQ(status->exit_code, 0);
    // 20000 letters E of 2400 samples each, the whole file with its real header.
    EXPECT_EQ(std::filesystem::file_size(folder_.File("brief.wav")), 44u + 2u * 20000u * 2400u);
}

TEST_F(CompletionList, IsGoneAfterTheSaveDialogTookAFileNameCompletedWithoutWav) {
    WriteFileBytes(folder_.File("gruss.wav"), "");
    AcceptCompletedName(kStringInWave, "Speichern", "gruss");
    EXPECT_TRUE(WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience))
        << "a popup stayed open over the window";
    EXPECT_GT(std::filesystem::file_size(folder_.File("gruss.wav")), 44u);
}

}  // namespace
}  // namespace tolvek::test
