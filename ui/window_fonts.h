#pragma once

#include <QWidget>
#include <vector>

namespace tolvek {

// Character height of every font of the window.
inline constexpr int kWindowFontPixels = 13;

// Gives the window and its read-outs their fonts at 13 pixels: the families of the layout
// where this machine has them, otherwise the platform's user-interface font for the window
// and its fixed-pitch font for the read-outs, which must keep their digits in columns.
void ApplyWindowFonts(QWidget& window, const std::vector<QWidget*>& readouts);

}  // namespace tolvek
