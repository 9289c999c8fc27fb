#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace tolvek {

// Marks a job as running and keeps its command buttons disabled while it runs, so that no
// second job can start from inside the event pump. Meanwhile the keyboard focus rests on
// focus_rest, where no key changes a setting or the text; however the job ends, the
// buttons come back.
class JobScope {
public:
    JobScope(bool& job_running, std::vector<QPushButton*> buttons, QWidget& focus_rest);
    ~JobScope();

    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    bool& job_running_;
    std::vector<QPointer<QPushButton>> buttons_;
};

// Gives the keyboard focus back to the button that started a command once the command is
// over, finished, failed or cancelled, unless the person has put it on another control
// meanwhile. Made before the command's dialog opens: while the dialog is up, the window is
// not active and no widget of it has the focus.
class CommandFocus {
public:
    explicit CommandFocus(QPushButton& button);
    ~CommandFocus();

    CommandFocus(const CommandFocus&) = delete;
    CommandFocus& operator=(const CommandFocus&) = delete;

private:
    QPointer<QPushButton> button_;
};

}  // namespace tolvek
