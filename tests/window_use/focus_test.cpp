// After a command, finished, failed or cancelled, the keyboard focus is back on the button
// that started it; while a job runs it rests where no key changes a setting or the text.

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "temp_dir.h"
#include "window_driver.h"

namespace tolvek::test {
namespace {

using U = Ui_TForm1;

struct FocusCase {
    const char* name;
    // A pointer to member, because the table of cases is built before any window exists; each test
    // applies it to its own form.
    QPushButton* U::*button;
    const char* outcome;  // "done", "cancelled" or "failed"
};

// GoogleTest finds this overload by the argument's type and prints the case's name with it;
// otherwise it would print the bytes of the struct.
void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.name;
}

class FocusAfterCommand : public WindowTest, public ::testing::WithParamInterface<FocusCase> {
protected:
    TempDir folder;
};

// In the button handlers CommandFocus is created before JobScope and so is destroyed after it, on
// an early return and on an exception alike. On a failure both are gone before the error box
// opens.
TEST_P(FocusAfterCommand, IsBackOnTheButtonThatStartedIt) {
    const FocusCase& c = GetParam();
    WriteFileBytes(folder.File("brief.txt"), "CQ");
    const std::string outcome = c.outcome;
    if (outcome == "cancelled") {
        answerer.PlanDialog(Cancel());
    } else if (c.button == &U::Button1) {
        // The failing case names a text file that was never written, so the command gets past the
        // dialog and fails on its input.
        answerer.PlanDialog(TypeName(folder.File(outcome == "done" ? "brief.txt" : "none.txt")));
    } else {
        // Here the failure comes from the output: the folder "missing" does not exist, so no file
        // can be created in it.
        answerer.PlanDialog(
            TypeName(folder.File(outcome == "done" ? "out.wav" : "missing/out.wav")));
    }
    QPushButton& button = *(form.*c.button);
    button.setFocus(Qt::TabFocusReason);
    Click(button);
    // A dialog still planned would mean that the click never opened one, and the focus would then
    // prove nothing.
    EXPECT_FALSE(answerer.dialogs_left());
    EXPECT_EQ(answerer.boxes().size(), outcome == "failed" ? 1u : 0u);
    // The window's own focus widget, which takes the focus when the window system makes
    // the window active again after the dialog or the box (the offscreen platform does not).
    EXPECT_EQ(form.focusWidget(), &button);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FocusAfterCommand,
                         ::testing::Values(FocusCase{"TextDone", &U::Button1, "done"},
                                           FocusCase{"TextCancelled", &U::Button1, "cancelled"},
                                           FocusCase{"TextFailed", &U::Button1, "failed"},
                                           FocusCase{"StringDone", &U::Button2, "done"},
                                           FocusCase{"StringCancelled", &U::Button2, "cancelled"},
                                           FocusCase{"StringFailed", &U::Button2, "failed"},
                                           FocusCase{"ToneDone", &U::Button3, "done"},
                                           FocusCase{"ToneCancelled", &U::Button3, "cancelled"},
                                           FocusCase{"ToneFailed", &U::Button3, "failed"}),
                         [](const ::testing::TestParamInfo<FocusCase>& test) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the list and hold only letters, digits or underscores.
                             return std::string(test.param.name);
                         });

class FocusDuringJob : public WindowTest {
protected:
    TempDir folder;
};

TEST_F(FocusDuringJob, RestsWhereNoKeyChangesASettingAndKeysChangeNothing) {
    const std::string out = folder.File("ton.wav");
    // The longest tone, 100 seconds, gives the planned action time to run before the job ends.
    PressKey(*form.TrackBar3, Qt::Key_End);
    form.Button3->setFocus(Qt::TabFocusReason);
    QWidget* focus_during_job = nullptr;
    GeneratorSettings settings_after_keys{};
    QString text_after_keys;
    answerer.PlanDialog(TypeName(out));
    // The action waits for more than 8044 bytes, that is over 4000 samples or half a second of
    // sound, so the keys arrive while the file is still being written.
    answerer.PlanAction(
        [out] {
            return std::filesystem::exists(out) && std::filesystem::file_size(out) > 44 + 8000;
        },
        [&] {
            focus_during_job = QApplication::focusWidget();
            QWidget* const target = focus_during_job == nullptr ? &form : focus_during_job;
            // Home and Right would move a slider, Space would press a button, and A and Backspace
            // would edit a text field, if one of them had the focus.
            for (const Qt::Key key :
                 {Qt::Key_Home, Qt::Key_Right, Qt::Key_Space, Qt::Key_A, Qt::Key_Backspace}) {
                QTest::keyClick(target, key);
            }
            settings_after_keys = form.Settings();
            text_after_keys = form.Edit1->text();
        });
    Click(*form.Button3);
    // Proves that the keys were really sent; without this the checks below could compare values
    // that were never filled in.
    EXPECT_FALSE(answerer.actions_left());
    // The combo box's line edit is listed as well, since in an editable box it is the line edit
    // that takes the typing. No focus at all also passes.
    for (QWidget* const control : std::initializer_list<QWidget*>{
             form.Edit1, form.ComboBox1, form.ComboBox1->lineEdit(), form.TrackBar1, form.TrackBar2,
             form.TrackBar3, form.TrackBar4}) {
        EXPECT_NE(focus_during_job, control) << control->objectName().toStdString();
    }
    EXPECT_EQ(settings_after_keys.SampleRate, 8000);
    // The 100 set by the End key before the job; a Home key reaching TrackBar3 would have lowered
    // it.
    EXPECT_EQ(settings_after_keys.SineSeconds, 100);
    EXPECT_EQ(settings_after_keys.Tempo, 100);
    EXPECT_EQ(settings_after_keys.Pitch, 800);
    EXPECT_EQ(text_after_keys, "CALL");
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(form.focusWidget(), form.Button3);
}

}  // namespace
}  // namespace tolvek::test
