// The dialogs as a person meets them: German texts, the toolkit's own title for the open
// dialog, a file list that shows the sizes of the moment, and no popup of a dialog left
// open once it is accepted.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "temp_dir.h"
#include "window_driver.h"

namespace tolvek::test {
namespace {

class DialogUse : public WindowTest {
protected:
    TempDir folder;
};

// A missing label gives an empty string, so the caller's comparison fails with a readable message
// instead of a crash on a null pointer.
QString LabelText(const QFileDialog& dialog, const char* name) {
    const auto* const label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label == nullptr ? QString() : label->text();
}

// Finds the button by its role, not by its text, because the text is what the test checks. The
// button box itself must exist; a box with no reject button gives an empty string.
QString RejectButtonText(const QFileDialog& dialog) {
    const auto* const buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (const QAbstractButton* const button : buttons->buttons()) {
        if (buttons->buttonRole(const_cast<QAbstractButton*>(button)) ==
            QDialogButtonBox::RejectRole) {
            return button->text();
        }
    }
    return {};
}

TEST_F(DialogUse, BothDialogsSpeakGermanAndTheOpenDialogHasTheToolkitsTitle) {
    struct Seen {
        QString title, look_in, file_name, cancel, size_head;
    };
    std::vector<Seen> seen;
    // Runs while the dialog is open, inside the click that opened it. It copies the texts into
    // seen, to be compared after both dialogs have closed, and cancels so that the click can
    // return.
    const auto look = [&seen](QFileDialog& dialog) {
        const auto* const model = dialog.findChild<QFileSystemModel*>();
        seen.push_back(
            {dialog.windowTitle(), LabelText(dialog, "lookInLabel"),
             LabelText(dialog, "fileNameLabel"), RejectButtonText(dialog),
             model == nullptr ? QString() : model->headerData(1, Qt::Horizontal).toString()});
        Cancel()(dialog);
    };
    answerer.PlanDialog(look);
    Click(*form.Button1);
    answerer.PlanDialog(look);
    Click(*form.Button2);
    // Stops the test here if a dialog was not answered, since the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QString::fromUtf8("Öffnen"));
    EXPECT_EQ(seen[1].title, "Speichern");
    for (const Seen& dialog : seen) {
        SCOPED_TRACE(dialog.title.toStdString());
        EXPECT_EQ(dialog.look_in, "Suchen in:");
        // The & marks the shortcut letter and is not part of the visible word. remove() changes a
        // string in place, hence the copy of the const entry.
        EXPECT_EQ(QString(dialog.file_name).remove('&'), "Dateiname:");
        EXPECT_EQ(QString(dialog.cancel).remove('&'), "Abbrechen");
        EXPECT_EQ(dialog.size_head, QString::fromUtf8("Größe"));
    }
}

// Waits until the dialog's file list holds path, and gives the size it shows for it.
qint64 ListedSize(QFileDialog& dialog, const std::string& path) {
    auto* const model = dialog.findChild<QFileSystemModel*>();
    const QString name = QString::fromStdString(path);
    // Read once before the wait, so the file must already be complete; file_size throws if it does
    // not exist.
    const qint64 actual = static_cast<qint64>(std::filesystem::file_size(path));
    // The list is read in the background: wait for the size of the moment, or time out.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const QModelIndex index = model->index(name);
            return index.isValid() && model->size(index) == actual;
        },
        5000));
    // After a timeout this still returns what the list shows, an outdated size or -1 for a file
    // not listed, so the caller's check reports the wrong value.
    const QModelIndex index = model->index(name);
    return index.isValid() ? model->size(index) : -1;
}

// Button3 and Button2 share SaveDialog1, so the second opening meets a file list that has already
// been used on this folder, before the tone was complete.
TEST_F(DialogUse, TheFileListShowsTheSizeOfAFileJustWrittenWhenTheDialogOpensAgain) {
    const std::string tone = folder.File("ton.wav");
    PressKey(*form.TrackBar3, Qt::Key_End);  // 100 seconds: written while the list watches
    answerer.PlanDialog(TypeName(tone));
    Click(*form.Button3);
    // 100 seconds at 8000 samples a second are 800000 samples of 2 bytes each, which with the 44
    // bytes before them makes 1600044.
    ASSERT_EQ(std::filesystem::file_size(tone), 44u + 2u * 800000u);

    // Neither a size nor the -1 of an unlisted file, so a failure with -2 shows that the planned
    // answer never ran.
    qint64 listed = -2;
    answerer.PlanDialog([&](QFileDialog& dialog) {
        listed = ListedSize(dialog, tone);
        Cancel()(dialog);
    });
    Click(*form.Button2);
    EXPECT_EQ(listed, 44 + 2 * 800000);
}

// Types the start of an existing file's name, waits for the completion list, and presses
// Return there, where the keys go while the list is open.
ModalAnswerer::DialogAnswer CompleteAndReturn(const std::string& folder_path, const QString& typed,
                                              bool& list_was_open) {
    // The path and the text are captured by value because the answer runs after this function has
    // returned. list_was_open is captured by reference and must outlive the dialog.
    return [folder_path, typed, &list_was_open](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder_path));
        auto* const edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->clear();
        QAbstractItemView* popup = nullptr;
        list_was_open = QTest::qWaitFor(
            [&] {
                if (edit->text() != typed) {
                    // Adds one missing character per poll: with "br" in the field and "brief"
                    // wanted, mid(2, 1) gives "i". This relies on the field holding a beginning of
                    // the wanted text.
                    TypeText(*edit, typed.mid(edit->text().size(), 1));
                }
                popup = edit->completer() == nullptr ? nullptr : edit->completer()->popup();
                return edit->text() == typed && popup != nullptr && popup->isVisible();
            },
            5000);
        QTest::keyClick(list_was_open ? static_cast<QWidget*>(popup) : edit, Qt::Key_Return);
        // Return in the completion list may only take over the name and leave the dialog open; a
        // second Return in the field then accepts it.
        if (dialog.isVisible()) {
            QTest::keyClick(edit, Qt::Key_Return);
        }
    };
}

TEST_F(DialogUse, NoPopupOfADialogIsLeftOpenOnceANameIsCompletedAndAccepted) {
    WriteFileBytes(folder.File("brief.txt"), "E");
    struct Case {
        QPushButton* Ui_TForm1::*button;
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {&Ui_TForm1::Button1, "brief.txt", "brief.wav"},
        {&Ui_TForm1::Button2, "brief.wav", "brief.wav"},
        {&Ui_TForm1::Button3, "brief", "brief.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Removes the result of the case before, so that the size checked below can only come from
        // this case's command.
        std::filesystem::remove(folder.File(c.written));
        // The save dialogs can complete only a name that exists, so an empty file is put there.
        // Being empty, it cannot pass the check for more than 44 bytes unless the command
        // overwrites it.
        if (c.button != &Ui_TForm1::Button1) {
            WriteFileBytes(folder.File(c.written), "");
        }
        bool list_was_open = false;
        answerer.PlanDialog(CompleteAndReturn(folder.path().string(), c.typed, list_was_open));
        Click(*(form.*c.button));
        EXPECT_TRUE(list_was_open);
        EXPECT_GT(std::filesystem::file_size(folder.File(c.written)), 44u);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The form keeps both dialogs after they close, so their completers can still be asked.
        // This also finds a list that is visible without being the application's active popup.
        for (const QFileDialog* const dialog : {form.OpenDialog1, form.SaveDialog1}) {
            for (const QCompleter* const completer : dialog->findChildren<QCompleter*>()) {
                EXPECT_FALSE(completer->popup()->isVisible());
            }
        }
    }
    EXPECT_TRUE(answerer.boxes().empty());
}

}  // namespace
}  // namespace tolvek::test
