// After each command, finished, failed or cancelled, Space presses the button that started
// it again: the focus is back there, not in the rate box, the text field or a slider.

#include "file_bytes.h"
#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

struct Command {
    const char* caption;
    Place place;
    const char* dialog;
    const char* done;    // typed into the dialog for a job that succeeds
    const char* failed;  // and for one that fails
};

// Text in Wave last: the name of its text completes, which shows a completion list.
const Command kCommands[] = {
    {"Zeichen in Wave", kStringInWave, "Speichern", "zeichen", "fehlt/zeichen.wav"},
    {"Sinuston", kSineTone, "Speichern", "ton", "fehlt/ton.wav"},
    {"Text in Wave", kTextInWave, "Öffnen", "brief.txt", "fehlt.txt"},
};

class CommandFocus : public ProgramOnDesktop {};

TEST_F(CommandFocus, SpaceAfterEachCommandStartsItAgain) {
    WriteFileBytes(folder_.File("brief.txt"), "CQ");
    for (const Command& command : kCommands) {
        for (const char* const outcome : {"done", "failed", "cancelled"}) {
            SCOPED_TRACE(std::string(command.caption) + ", " + outcome);
            session_->Click(window_, command.place.x, command.place.y);
            const auto dialog = WaitForSecondWindow();
            ASSERT_TRUE(dialog) << "no dialog opened";
            EXPECT_EQ(dialog->name, command.dialog);
            const std::string how = outcome;
            if (how == "cancelled") {
                session_->Key("Escape");
            } else {
                session_->Key("ctrl+a");
                const std::string name = how == "done" ? command.done : command.failed;
                // A folder that does not exist is typed as a full path.
                session_->Type(how == "done" ? name : folder_.File(name));
                session_->Key("Return");
            }
            ASSERT_TRUE(WaitUntilClosed(*dialog));
            if (how == "failed") {
                const auto box = WaitForSecondWindow();
                ASSERT_TRUE(box) << "no error box";
                EXPECT_EQ(box->name, "tolvek");
                session_->Key("Return");
            }
            ASSERT_TRUE(WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience));

            session_->Key("space");
            EXPECT_TRUE(WaitForSecondWindow()) << "Space did not press " << command.caption;
            session_->Key("Escape");
            ASSERT_TRUE(WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience));
        }
    }
}

}  // namespace
}  // namespace tolvek::test
