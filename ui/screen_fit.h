#pragma once

#include <QRect>

namespace tolvek {

// The outer frame moved, and where it is larger than the screen's free area also made
// smaller, so that all of it lies on that area; a frame that fits stays as it is.
QRect FitIntoScreen(const QRect& frame, const QRect& available);

}  // namespace tolvek
