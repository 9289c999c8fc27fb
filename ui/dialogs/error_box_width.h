#pragma once

#include <QMessageBox>

namespace tolvek {

// Widens the box's text so that each of its lines, such as a path on a line of its own,
// shows whole rather than broken at a hyphen, as far as the screen allows.
void KeepLinesWhole(QMessageBox& box);

}  // namespace tolvek
