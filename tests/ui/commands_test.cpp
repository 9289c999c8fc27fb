/*
 * Tests the window's three commands from the click to the file. A test plans the dialog answers,
 * clicks a button and then compares the files, error boxes and progress bar left behind. Expected
 * sound files come from calling the render functions directly with the window's settings, so equal
 * bytes show that the window passes its settings and text on unchanged. Tests that interfere with
 * a running job go through RunLongToneWith, which starts a long tone and runs an action from
 * within it.
 */
#include <QLineEdit>
#include <QWindow>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"
#include "wave_header.h"
#include "window_driver.h"

namespace tolvek::test {
namespace {

using U = Ui_TForm1;

const char kLetter[] = "CQ DE TOLVEK\r\nGruesse 73 =\r\n";

std::uintmax_t FileSize(const std::string& path) {
    return std::filesystem::file_size(path);
}

class Commands : public WindowTest {
protected:
    // Settings away from every default, set as a user sets them.
    void MoveEverySetting() {
        // The keys count from the defaults: three pages of 2 take the pitch from 800 to 806, and
        // seven single steps take the volume from 80 to 73.
        PressKey(*form.TrackBar1, Qt::Key_End);        // tempo 150
        PressKey(*form.TrackBar2, Qt::Key_PageUp, 3);  // pitch 806
        PressKey(*form.TrackBar3, Qt::Key_Home);       // 1 second
        PressKey(*form.TrackBar4, Qt::Key_Left, 7);    // volume 73
        QLineEdit& rate = *form.ComboBox1->lineEdit();
        // Selecting first lets the first digit replace the old rate in one change. Deleting it
        // instead would leave an empty text for a moment, which raises the error box.
        PressKey(rate, Qt::Key_A, 1, Qt::ControlModifier);
        TypeText(rate, "11025");
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on with the wrong settings.
        ASSERT_EQ(form.Settings().SampleRate, 11025);
        ASSERT_EQ(form.Settings().Pitch, 806);
        ASSERT_EQ(form.Settings().Amplitude, AmplitudeFromVolume(73));
        ASSERT_TRUE(answerer.boxes().empty());
    }

    // Starts "Sinuston" for a tone of 100 seconds at 8000 Hz into out, with the action run
    // from inside the job's event pump once the file holds more than a few thousand samples.
    void RunLongToneWith(const std::string& out, std::function<void()> action) {
        // The slider's end is 100 seconds, so at the default rate of 8000 the whole tone has
        // 800000 samples.
        PressKey(*form.TrackBar3, Qt::Key_End);
        answerer.PlanDialog(TypeName(out));
        // Holds from 8045 bytes on, that is the 44 header bytes and more than 4000 samples of two
        // bytes. exists() must come first, because file_size throws for a missing file.
        answerer.PlanAction(
            [out] { return std::filesystem::exists(out) && FileSize(out) > 44 + 2 * 4000; },
            std::move(action));
        // The click returns only when the job is over, so both plans are made before it and both
        // must be used up after it.
        Click(*form.Button3);
        EXPECT_FALSE(answerer.dialogs_left());
        EXPECT_FALSE(answerer.actions_left()) << "the job ended before the action could run";
    }

    TempDir folder;
};

struct CommandCase {
    const char* name;
    // A pointer to member lets the table name a button before any window exists; the test applies
    // it to its own form.
    QPushButton* U::*button;
    const char* chosen;   // typed into the dialog
    const char* written;  // the file the command must write
    // Writes the expected file to the path given last, by calling the job's function without the
    // window.
    std::function<void(const TempDir&, const GeneratorSettings&, const std::string&)> reference;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const CommandCase& command, std::ostream* out) {
    *out << command.name;
}

class EachCommand : public Commands, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EachCommand, WritesTheSameBytesAsItsJobWithTheSameSettings) {
    const CommandCase& command = GetParam();
    // Written for all three cases, though only the text command reads it.
    WriteFileBytes(folder.File("brief.txt"), kLetter);
    MoveEverySetting();
    // Focus selects the whole text; End drops that selection, so the typing is appended and "CALL"
    // becomes "CALL Grüße".
    PressKey(*form.Edit1, Qt::Key_End);
    TypeText(*form.Edit1, QString::fromUtf8(" Grüße"));

    answerer.PlanDialog(TypeName(folder.File(command.chosen)));
    Click(*(form.*command.button));

    // A plan still queued means that the click opened no dialog, and comparing files would tell
    // nothing.
    ASSERT_FALSE(answerer.dialogs_left());
    EXPECT_TRUE(answerer.boxes().empty());
    // Nothing has moved a control since the click, so these are the settings the command ran with.
    const GeneratorSettings settings = form.Settings();
    command.reference(folder, settings, folder.File("reference.wav"));
    EXPECT_EQ(ReadFileBytes(folder.File(command.written)),
              ReadFileBytes(folder.File("reference.wav")));
    EXPECT_TRUE((form.*command.button)->isEnabled());
}

// With the empty prefix and the naming lambda a test ends in "/Sinuston" rather than in a number;
// such names may hold only letters, digits and underscores. Only the text command writes to
// another name than the one chosen: it turns brief.txt into brief.wav.
INSTANTIATE_TEST_SUITE_P(
    , EachCommand,
    ::testing::Values(CommandCase{"TextInWave", &U::Button1, "brief.txt", "brief.wav",
                                  [](const TempDir& folder, const GeneratorSettings& settings,
                                     const std::string& reference) {
                                      RenderTextFile(
                                          folder.File("brief.txt"), reference, settings, [] {},
                                          [](std::int32_t) {});
                                  }},
                      CommandCase{"ZeichenInWave", &U::Button2, "zeichen.wav", "zeichen.wav",
                                  [](const TempDir&, const GeneratorSettings& settings,
                                     const std::string& reference) {
                                      // Must stay equal to the default text of Edit1 plus what the
                                      // test types after it.
                                      RenderString(reference, "CALL Grüße", settings);
                                  }},
                      CommandCase{"Sinuston", &U::Button3, "ton.wav", "ton.wav",
                                  [](const TempDir&, const GeneratorSettings& settings,
                                     const std::string& reference) {
                                      RenderSineTone(reference, settings, [] {});
                                  }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Commands, TextInWaveWritesBesideTheTextAndLeavesTheBarAt100) {
    WriteFileBytes(folder.File("brief.txt"), kLetter);
    // Stands where the output goes. It must be replaced without a question, for any message box
    // would show up in boxes().
    WriteFileBytes(folder.File("brief.wav"), "an older file");
    answerer.PlanDialog(TypeName(folder.File("brief.txt")));
    Click(*form.Button1);
    EXPECT_EQ(form.ProgressBar1->value(), 100);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"brief.txt", "brief.wav"}));
    EXPECT_GT(ReadSoundFile(folder.File("brief.wav")).samples.size(), 0u);
    EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(Commands, CancellingAnyDialogTouchesNoFileAndLeavesTheBar) {
    WriteFileBytes(folder.File("brief.txt"), kLetter);
    // A finished run comes first, so that the bar stands at 100 and brief.wav exists: a cancelled
    // command that reset the bar or opened its output would then be noticed.
    answerer.PlanDialog(TypeName(folder.File("brief.txt")));
    Click(*form.Button1);
    ASSERT_EQ(form.ProgressBar1->value(), 100);
    const std::string written = ReadFileBytes(folder.File("brief.wav"));

    for (QPushButton* const button : {form.Button1, form.Button2, form.Button3}) {
        SCOPED_TRACE(button->text().toStdString());
        answerer.PlanDialog(Cancel());
        Click(*button);
        EXPECT_FALSE(answerer.dialogs_left());
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"brief.txt", "brief.wav"}));
        EXPECT_EQ(ReadFileBytes(folder.File("brief.wav")), written);
        EXPECT_EQ(form.ProgressBar1->value(), 100);
    }
    EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(Commands, DialogsHaveTheirTitlesAndFiltersAndAskNothing) {
    EXPECT_EQ(form.SaveDialog1->windowTitle(), "Speichern");
    EXPECT_EQ(form.SaveDialog1->nameFilters(), QStringList{"WAV (*.wav)"});
    EXPECT_EQ(form.SaveDialog1->defaultSuffix(), "wav");
    EXPECT_EQ(form.SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(form.OpenDialog1->nameFilters(), QStringList{"TXT (*.txt)"});
    // Without a default suffix a typed "brief" stays "brief" and is looked for under just that
    // name.
    EXPECT_EQ(form.OpenDialog1->defaultSuffix(), "");
    EXPECT_EQ(form.OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
    for (const QFileDialog* const dialog : {form.OpenDialog1, form.SaveDialog1}) {
        // AnyFile lets a name through that does not exist, so a missing text is reported by the
        // program's own error box and not by the dialog.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // The answers find the name field and the accept button as child widgets, which only Qt's
        // own dialog has.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->parent(), &form);
    }
}

TEST_F(Commands, ATypedNameGetsWavAndTheSaveCommandsShareTheNameChosenLast) {
    answerer.PlanDialog(TypeName(folder.File("gruss")));
    Click(*form.Button3);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"gruss.wav"});

    QString offered;
    // offered is filled while the click below runs, when the dialog comes up.
    answerer.PlanDialog(AcceptOffered(offered));
    Click(*form.Button2);
    // The tone was saved through Button3, yet Button2 offers its name: both use one save dialog.
    // Accepting it replaces the tone with the Morse text, as the comparison below shows.
    EXPECT_EQ(offered, "gruss.wav");
    RenderString(folder.File("reference.wav"), "CALL", form.Settings());
    EXPECT_EQ(ReadFileBytes(folder.File("gruss.wav")), ReadFileBytes(folder.File("reference.wav")));
    EXPECT_TRUE(answerer.boxes().empty());
}

struct FailureCase {
    const char* name;
    QPushButton* U::*button;
    const char* chosen;   // in the test's folder
    const char* link_to;  // where chosen leads, or nullptr when it is no link
    const char* message;
    // All names in the folder afterwards; an empty list means that the failed command created
    // nothing, not even the missing folder.
    std::vector<std::string> left_in_folder;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class FailingCommand : public Commands, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingCommand, ShowsTheErrorBoxAndTheWindowGoesOn) {
    const FailureCase& failure = GetParam();
    if (failure.link_to != nullptr) {
        // The link gives /dev/full a name inside the test's folder. That Linux device can be
        // opened, but writing to it fails for lack of space, so the error comes after the output
        // exists.
        std::filesystem::create_symlink(failure.link_to, folder.File(failure.chosen));
    }
    answerer.PlanDialog(TypeName(folder.File(failure.chosen)));
    Click(*(form.*failure.button));

    // Must end the test when no box came, since front() needs a non-empty vector.
    ASSERT_EQ(answerer.boxes().size(), 1u);
    const SeenBox& box = answerer.boxes().front();
    EXPECT_EQ(box.text, QString::fromUtf8(failure.message));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.title, "tolvek_ui_tests");
    EXPECT_EQ(folder.Names(), failure.left_in_folder);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Button1->isEnabled() && form.Button2->isEnabled() &&
                form.Button3->isEnabled());
}

// A missing input and a missing output folder have different messages. For "nirgends/a.wav" the
// answer types the folder along with the name, so the dialog itself stays in a folder that exists.
INSTANTIATE_TEST_SUITE_P(
    , FailingCommand,
    ::testing::Values(
        FailureCase{
            "MissingTextFile", &U::Button1, "fehlt.txt", nullptr, "Datei nicht gefunden.", {}},
        FailureCase{"StringIntoMissingFolder",
                    &U::Button2,
                    "nirgends/a.wav",
                    nullptr,
                    "Ungültiger Dateiname.",
                    {}},
        FailureCase{"ToneIntoMissingFolder",
                    &U::Button3,
                    "nirgends/a.wav",
                    nullptr,
                    "Ungültiger Dateiname.",
                    {}},
        // ENOSPC has no message of its own: the system's code is shown.
        FailureCase{"StringOntoAFullDisk",
                    &U::Button2,
                    "voll.wav",
                    "/dev/full",
                    "E/A-Fehler 28.",
                    {"voll.wav"}}),
    [](const auto& test) { return std::string(test.param.name); });

// A name typed without its extension, where the WAV file of that name is already there.
TEST_F(Commands, AMissingTextLeavesTheFileOfItsNameUntouched) {
    WriteFileBytes(folder.File("brief.txt"), kLetter);
    answerer.PlanDialog(TypeName(folder.File("brief.txt")));
    Click(*form.Button1);
    const std::string finished = ReadFileBytes(folder.File("brief.wav"));
    // Now brief.wav exists but its text does not. The command has to notice the missing input
    // before it opens the output, or the finished file would be lost.
    std::filesystem::remove(folder.File("brief.txt"));

    answerer.PlanDialog(TypeName(folder.File("brief")));
    Click(*form.Button1);
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes().front().text, "Datei nicht gefunden.");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"brief.wav"});
    EXPECT_EQ(ReadFileBytes(folder.File("brief.wav")), finished);
    EXPECT_EQ(form.ProgressBar1->value(), 100) << "the bar keeps what the last job left";
}

TEST_F(Commands, APitchMovedDuringTheToneChangesTheLaterSamplesOnly) {
    const std::string out = folder.File("ton.wav");
    // End moves the pitch from 800 to 2500 while the tone is being written.
    RunLongToneWith(out, [this] { PressKey(*form.TrackBar2, Qt::Key_End); });
    ASSERT_EQ(form.Settings().Pitch, 2500);

    // The two references differ from the tone's settings in nothing but a pitch that is fixed from
    // start to end.
    GeneratorSettings settings = form.Settings();
    RenderSineTone(folder.File("at2500.wav"), settings, [] {});
    settings.Pitch = 800;
    RenderSineTone(folder.File("at800.wav"), settings, [] {});
    const std::vector<std::int16_t> tone = ReadSoundFile(out).samples;
    const std::vector<std::int16_t> before = ReadSoundFile(folder.File("at800.wav")).samples;
    const std::vector<std::int16_t> after = ReadSoundFile(folder.File("at2500.wav")).samples;
    ASSERT_EQ(tone.size(), 800000u);
    std::size_t change = 0;
    // Finds the first sample that no longer fits the tone at 800 Hz, which is where the new pitch
    // shows.
    while (change < tone.size() && tone[change] == before[change]) {
        ++change;
    }
    // The action waits for more than 4000 samples in the file, so those were written at the old
    // pitch.
    EXPECT_GT(change, 4000u);
    EXPECT_LT(change, tone.size());
    // From there on the samples equal those of a tone that had 2500 Hz from its start. So a sample
    // must follow from its number and the current pitch; carrying the phase over at the change
    // would fail here.
    EXPECT_TRUE(std::equal(tone.begin() + static_cast<std::ptrdiff_t>(change), tone.end(),
                           after.begin() + static_cast<std::ptrdiff_t>(change)));
}

TEST_F(Commands, ARefusedRateDuringTheToneShowsTheBoxAndTheToneGoesOnAtTheOldRate) {
    const std::string out = folder.File("ton.wav");
    RunLongToneWith(out, [this] {
        QLineEdit& rate = *form.ComboBox1->lineEdit();
        // Emptying the field gives a text that is no integer, so the setting keeps 8000 and the
        // tone can still match a reference made with form.Settings().
        PressKey(rate, Qt::Key_A, 1, Qt::ControlModifier);
        QTest::keyClick(&rate, Qt::Key_Delete);
    });
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes().front().text, "'' ist kein gültiger Integerwert.");
    EXPECT_FALSE(answerer.boxes().front().commands_enabled) << "the box came after the job";
    RenderSineTone(folder.File("reference.wav"), form.Settings(), [] {});
    EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(folder.File("reference.wav")));
}

TEST_F(Commands, ARateOfZeroDuringTheToneEndsItWithDivisionByZero) {
    const std::string out = folder.File("ton.wav");
    RunLongToneWith(out, [this] {
        QLineEdit& rate = *form.ComboBox1->lineEdit();
        // Removes the 8 from "8000". The remaining "000" is a valid integer, 0, so the setting
        // takes it and the error comes from the job and not from the conversion.
        PressKey(rate, Qt::Key_Home);
        QTest::keyClick(&rate, Qt::Key_Delete);
    });
    EXPECT_EQ(form.ComboBox1->currentText(), "000");
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes().front().text, "Gleitkommadivision durch Null.");
    // The header tells the samples written before, at the rate of the tone's start.
    const std::string left = ReadFileBytes(out);
    // Smaller than the 1600044 bytes of the full tone, so the job did stop early; the next check
    // makes sure that it left no half sample.
    ASSERT_LT(left.size(), 44u + 800000u * 2);
    ASSERT_EQ((left.size() - 44) % 2, 0u);
    EXPECT_TRUE(HasHeader(left, static_cast<std::uint32_t>((left.size() - 44) / 2), 8000));
    EXPECT_TRUE(form.Button3->isEnabled());
}

TEST_F(Commands, TheButtonsStartNothingWhileAJobRuns) {
    const std::string out = folder.File("ton.wav");
    RunLongToneWith(out, [this] {
        for (QPushButton* const button : {form.Button1, form.Button2, form.Button3}) {
            // Tried by mouse and by keyboard, since either can press a button that is enabled.
            Click(*button);
            PressKey(*button, Qt::Key_Space);
        }
    });
    // A command that started would open a file dialog, and with no plan left it would be counted
    // here.
    EXPECT_EQ(answerer.unplanned_dialogs(), 0);
    RenderSineTone(folder.File("reference.wav"), form.Settings(), [] {});
    EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(folder.File("reference.wav")));
}

TEST_F(Commands, ClosingDuringTheToneCompletesTheFileBeforeTheWindowCloses) {
    for (const CloseWay& way : WaysToClose()) {
        SCOPED_TRACE(way.name);
        // The first way has closed the window, so it is shown again for the second.
        form.show();
        const std::string out = folder.File(std::string(way.name) + ".wav");
        bool visible_after_request = false;
        RunLongToneWith(out, [&] {
            way.close(form);
            // Read right after the request: the window must still be there, because the job is
            // running, and be gone only when the click has returned.
            visible_after_request = form.isVisible();
        });
        EXPECT_TRUE(visible_after_request);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(FileSize(out), 44u + 800000u * 2);
        EXPECT_EQ(ReadSoundFile(out).samples.size(), 800000u);
    }
    EXPECT_TRUE(answerer.boxes().empty());
}

}  // namespace
}  // namespace tolvek::test
