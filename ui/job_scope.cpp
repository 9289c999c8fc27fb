#include "ui/job_scope.h"

namespace tolvek {

JobScope::JobScope(bool& job_running, std::vector<QPushButton*> buttons, QWidget& focus_rest)
    : job_running_(job_running) {
    job_running_ = true;
    // Before the buttons are disabled, or disabling would push the focus on to the next
    // control, where a key would change a setting.
    focus_rest.setFocus(Qt::OtherFocusReason);
    for (QPushButton* const button : buttons) {
        buttons_.emplace_back(button);
        button->setEnabled(false);
    }
}

JobScope::~JobScope() {
    for (const QPointer<QPushButton>& button : buttons_) {
        if (button) {
            button->setEnabled(true);
        }
    }
    job_running_ = false;
}

CommandFocus::CommandFocus(QPushButton& button) : button_(&button) {}

CommandFocus::~CommandFocus() {
    if (!button_) {
        return;
    }
    QWidget* const window = button_->window();
    QWidget* const focus = window->focusWidget();
    // The window's own focus widget: it is known even while the window is not active.
    if (focus == nullptr || focus == window || focus == button_ || !focus->isEnabled()) {
        button_->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tolvek
