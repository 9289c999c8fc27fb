/*
 * Shrinks the frame first, then moves it, since the allowed positions depend on the new size.
 */
#include "ui/screen_fit.h"

#include <algorithm>

namespace tolvek {

QRect FitIntoScreen(const QRect& frame, const QRect& available) {
    const int width = std::min(frame.width(), available.width());
    const int height = std::min(frame.height(), available.height());
    // QRect's right() is left + width - 1: for 0 to 1919 and a width of 800, the largest left is
    // 1120.
    const int left = std::clamp(frame.left(), available.left(), available.right() - width + 1);
    const int top = std::clamp(frame.top(), available.top(), available.bottom() - height + 1);
    return {left, top, width, height};
}

}  // namespace tolvek
