/*
 * Plays the user for the window tests from two repeating timers: one answers modal widgets, the
 * other runs planned actions while no modal widget is up. Tests queue answers and actions before
 * the click that needs them, because the timers can only use what is already planned when the
 * event loop runs. The free functions build dialog answers and send key and mouse events.
 */
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace tolvek::test {

ModalAnswerer::ModalAnswerer(const TForm1& form) : form_(form) {
    // Both lambdas hold this, and the timers are members, so they stop when the answerer goes. The
    // form is only referred to and must outlive it.
    QObject::connect(&modal_timer_, &QTimer::timeout, [this] { LookForModal(); });
    QObject::connect(&action_timer_, &QTimer::timeout, [this] { LookForAction(); });
    modal_timer_.start(1);
    action_timer_.start(1);
}

void ModalAnswerer::PlanDialog(DialogAnswer answer) {
    dialogs_.push_back(std::move(answer));
}

void ModalAnswerer::PlanAction(std::function<bool()> condition, std::function<void()> action) {
    actions_.push_back({std::move(condition), std::move(action)});
}

void ModalAnswerer::LookForModal() {
    if (QWidget* const modal = QApplication::activeModalWidget()) {
        if (modal->isVisible()) {
            // A failure here must not leave the modal widget up, or the test would hang.
            try {
                Answer(*modal);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << failure.what();
                modal->close();
            }
        }
    }
}

void ModalAnswerer::LookForAction() {
    // Only the front action is asked, so actions run in the order planned and one whose condition
    // does not hold keeps back those behind it.
    if (QApplication::activeModalWidget() != nullptr || actions_.empty() ||
        !actions_.front().condition()) {
        return;
    }
    // Taken off the queue before it runs, so that actions_left() turns false once the last action
    // has started.
    const Action action = std::move(actions_.front());
    actions_.pop_front();
    action.run();
}

void ModalAnswerer::Answer(QWidget& modal) {
    if (auto* const box = qobject_cast<QMessageBox*>(&modal)) {
        // Noted before the click, while the box is still up: afterwards Button3 could be enabled
        // again.
        boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                          form_.Button3->isEnabled()});
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        return;
    }
    if (auto* const dialog = qobject_cast<QFileDialog*>(&modal)) {
        // A dialog without a plan is cancelled and counted, so the test goes on and can check the
        // count itself.
        if (dialogs_.empty()) {
            ++unplanned_dialogs_;
            Cancel()(*dialog);
            return;
        }
        const DialogAnswer answer = std::move(dialogs_.front());
        dialogs_.pop_front();
        answer(*dialog);
        return;
    }
    throw std::logic_error("a modal widget that the tests do not know");
}

WindowTest::WindowTest() {
    // Focus takes effect only in an active window, so the tests' keys have to wait for it.
    form.FormCreate();
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

namespace {

QLineEdit& FileNameEdit(QFileDialog& dialog) {
    // These are the object names inside Qt's own dialog; a native dialog has no such children.
    auto* const edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) {
        throw std::logic_error("file dialog without its name field");
    }
    return *edit;
}

void ClickAccept(QFileDialog& dialog) {
    auto* const buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* const button : buttons->buttons()) {
        // Chosen by role, since the button's caption differs between opening and saving.
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    throw std::logic_error("file dialog without an accept button");
}

}  // namespace

ModalAnswerer::DialogAnswer TypeName(const std::string& path) {
    return [path](QFileDialog& dialog) {
        // The user browses to the nearest folder that exists and types the rest there: the
        // dialog would take every "/" typed after a folder's name as a change of folder.
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::filesystem::path rest = std::filesystem::path(path).filename();
        // For /t/nirgends/a.wav with only /t there, rest grows from a.wav to nirgends/a.wav and
        // folder ends as /t. The path must be absolute, so that the root ends the loop at the
        // latest.
        while (!std::filesystem::is_directory(folder)) {
            rest = folder.filename() / rest;
            folder = folder.parent_path();
        }
        dialog.setDirectory(QString::fromStdString(folder.string()));
        QLineEdit& edit = FileNameEdit(dialog);
        // Selects what the field holds, so that the typed name replaces it.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        TypeText(edit, QString::fromStdString(rest.string()));
        ClickAccept(dialog);
    };
}

ModalAnswerer::DialogAnswer Cancel() {
    return [](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
}

ModalAnswerer::DialogAnswer AcceptOffered(QString& offered) {
    // Held by reference: the string must live until the dialog has been answered.
    return [&offered](QFileDialog& dialog) {
        offered = FileNameEdit(dialog).text();
        ClickAccept(dialog);
    };
}

void PressKey(QWidget& widget, Qt::Key key, int count, Qt::KeyboardModifiers modifiers) {
    // With the Tab reason a line edit selects its whole text, so typing next would replace it.
    widget.setFocus(Qt::TabFocusReason);
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(&widget, key, modifiers);
    }
}

void TypeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(&widget, static_cast<char>(c.unicode()));
        } else {
            // Letters such as ü have no char overload to go through, so they travel as the text of
            // an unknown key.
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void Click(QWidget& widget) {
    QTest::mouseClick(&widget, Qt::LeftButton);
}

std::vector<CloseWay> WaysToClose() {
    return {
        {"Quitt", [](TForm1& window) { Click(*window.Button4); }},
        {"close box", [](TForm1& window) { window.windowHandle()->close(); }},
    };
}

}  // namespace tolvek::test
