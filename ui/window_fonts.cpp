#include "ui/window_fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace tolvek {

namespace {

QFont WithFallback(QFont font, QFontDatabase::SystemFont fallback) {
    if (!QFontDatabase::hasFamily(font.family())) {
        font.setFamily(QFontDatabase::systemFont(fallback).family());
    }
    font.setPixelSize(kWindowFontPixels);
    return font;
}

}  // namespace

void ApplyWindowFonts(QWidget& window, const std::vector<QWidget*>& readouts) {
    window.setFont(WithFallback(window.font(), QFontDatabase::GeneralFont));
    for (QWidget* const readout : readouts) {
        QFont font = WithFallback(readout->font(), QFontDatabase::FixedFont);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        readout->setFont(font);
    }
}

}  // namespace tolvek
