/*
 * Raises the minimum width of a message box's text label to that of its longest line, capped at
 * half the screen's free width.
 */
#include "ui/dialogs/error_box_width.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace tolvek {

void KeepLinesWhole(QMessageBox& box) {
    // Found by Qt's internal object name; without it the box keeps its usual width.
    auto* const label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        return;
    }
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line) + 2);
    }
    const QScreen* const screen = box.screen();
    const int room = screen == nullptr ? widest : screen->availableGeometry().width() / 2;
    label->setMinimumWidth(std::min(widest, room));
}

}  // namespace tolvek
