#include "ui/job_scope.h"

#include <QApplication>

namespace tolvek {

JobScope::JobScope(bool& job_running, std::vector<QPushButton*> buttons)
    : job_running_(job_running) {
    job_running_ = true;
    for (QPushButton* const button : buttons) {
        if (button->hasFocus()) {
            focused_button_ = button;
        }
        buttons_.emplace_back(button);
    }
    for (QPushButton* const button : buttons) {
        button->setEnabled(false);
    }
    focus_moved_to_ = QApplication::focusWidget();
}

JobScope::~JobScope() {
    for (const QPointer<QPushButton>& button : buttons_) {
        if (button) {
            button->setEnabled(true);
        }
    }
    // Disabling moved the focus on; give it back unless the user has put it elsewhere.
    if (focused_button_ && QApplication::focusWidget() == focus_moved_to_) {
        focused_button_->setFocus(Qt::OtherFocusReason);
    }
    job_running_ = false;
}

}  // namespace tolvek
