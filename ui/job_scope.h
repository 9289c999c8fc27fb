#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace tolvek {

// Marks a job as running and keeps its command buttons disabled while it runs, so that no
// second job can start from inside the event pump; however the job ends, the buttons come
// back, and the focus returns to the button that had it.
class JobScope {
public:
    JobScope(bool& job_running, std::vector<QPushButton*> buttons);
    ~JobScope();

    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    bool& job_running_;
    std::vector<QPointer<QPushButton>> buttons_;
    QPointer<QPushButton> focused_button_;
    QPointer<QWidget> focus_moved_to_;
};

}  // namespace tolvek
