/*
 * Picks font families for the window and its read-outs from what the font database has, and sets
 * them at one pixel size. FixedPitchFamily gets the database test as a function, so the search
 * itself does not depend on the fonts installed.
 */
#include "ui/window_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace tolvek {

namespace {

QFont WithFallback(QFont font, const QString& fallback_family) {
    if (!QFontDatabase::hasFamily(font.family())) {
        font.setFamily(fallback_family);
    }
    font.setPixelSize(kWindowFontPixels);
    return font;
}

QString FixedPitchFallback() {
    // QFontInfo gives the family really matched, which is tried before the requested name, as that
    // may be a generic one.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return FixedPitchFamily(
        {QFontInfo(fixed).family(), fixed.family(), QStringLiteral("DejaVu Sans Mono"),
         QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono")},
        QFontDatabase::families(), [](const QString& family) {
            return QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family);
        });
}

}  // namespace

QString FixedPitchFamily(const QStringList& preferred, const QStringList& families,
                         const std::function<bool(const QString&)>& is_fixed_pitch) {
    for (const QStringList* const list : {&preferred, &families}) {
        for (const QString& family : *list) {
            if (is_fixed_pitch(family)) {
                return family;
            }
        }
    }
    // With no fixed-pitch family at all, the first preferred name is still returned, or an empty
    // string when none was given.
    return preferred.isEmpty() ? QString() : preferred.constFirst();
}

void ApplyWindowFonts(QWidget& window, const std::vector<QWidget*>& readouts) {
    // The window goes first: a child widget inherits what it has not set itself, and the loop
    // reads each read-out's font afterwards.
    window.setFont(WithFallback(window.font(),
                                QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()));
    const QString fixed_family = FixedPitchFallback();
    for (QWidget* const readout : readouts) {
        QFont font = WithFallback(readout->font(), fixed_family);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        readout->setFont(font);
    }
}

}  // namespace tolvek
