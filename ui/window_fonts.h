#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace tolvek {

// Character height of every font of the window.
inline constexpr int kWindowFontPixels = 13;

// Gives the window and its read-outs their fonts at 13 pixels: the families of the layout
// where this machine has them, otherwise the platform's user-interface font for the window
// and a fixed-pitch family for the read-outs, which must keep their digits in columns.
void ApplyWindowFonts(QWidget& window, const std::vector<QWidget*>& readouts);

// The family for the read-outs where the layout's is missing: the first of the preferred
// families, then of all families, that the font database has and reports as fixed-pitch. A
// generic name such as "monospace" may stand for a proportional family, so each is asked.
QString FixedPitchFamily(const QStringList& preferred, const QStringList& families,
                         const std::function<bool(const QString&)>& is_fixed_pitch);

}  // namespace tolvek
