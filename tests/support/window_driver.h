#pragma once

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/Unit1.h"

namespace tolvek::test {

// An error box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    bool commands_enabled;  // whether "Sinuston" could be clicked while the box was up
};

// Plays the user in front of every modal widget: answers the file dialogs with the
// answers planned for them, in order, and closes every message box with OK after noting
// it. Between modal widgets it runs planned actions once their condition holds; its timer
// fires wherever Qt handles events, so also inside a running job's event pump.
class ModalAnswerer {
public:
    using DialogAnswer = std::function<void(QFileDialog&)>;

    explicit ModalAnswerer(const TForm1& form);

    void PlanDialog(DialogAnswer answer);
    void PlanAction(std::function<bool()> condition, std::function<void()> action);

    const std::vector<SeenBox>& boxes() const { return boxes_; }
    int unplanned_dialogs() const { return unplanned_dialogs_; }
    bool actions_left() const { return !actions_.empty(); }
    bool dialogs_left() const { return !dialogs_.empty(); }

private:
    struct Action {
        std::function<bool()> condition;
        std::function<void()> run;
    };

    void LookForModal();
    void LookForAction();
    void Answer(QWidget& modal);

    const TForm1& form_;
    // Two timers, since Qt never fires a timer again while its own slot runs: a box that an
    // action raises must still be answered.
    QTimer modal_timer_;
    QTimer action_timer_;
    std::deque<DialogAnswer> dialogs_;
    std::deque<Action> actions_;
    std::vector<SeenBox> boxes_;
    int unplanned_dialogs_ = 0;
};

// A window built, set up and shown as the program does it, with a user in front of it.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();

    TForm1 form;
    ModalAnswerer answerer{form};
};

// Dialog answers, given as the user gives them: by typing and with the mouse or keyboard.
ModalAnswerer::DialogAnswer TypeName(const std::string& path);
ModalAnswerer::DialogAnswer Cancel();
// Accepts the name the dialog offers and reports it.
ModalAnswerer::DialogAnswer AcceptOffered(QString& offered);

// Presses key count times on the widget, which is given the focus first.
void PressKey(QWidget& widget, Qt::Key key, int count = 1,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Click(QWidget& widget);

// The ways a user closes the window: "Quitt" and the close box.
struct CloseWay {
    const char* name;
    std::function<void(TForm1&)> close;
};
std::vector<CloseWay> WaysToClose();
// Types text key by key into the widget, letters beyond ASCII included.
void TypeText(QWidget& widget, const QString& text);

}  // namespace tolvek::test
