/*
 * Wraps Qt's "Windows" style in a proxy that changes the slider's thickness and the contents of a
 * progress bar, and leaves the rest to the wrapped style.
 */
#include "ui/start/window_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>

namespace tolvek {

namespace {

// The classic style with a progress bar that is filled in segments rather than in one piece.
class ClassicStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // A slider's thumb stands 20 pixels across its channel, as the classic track bar's.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_SliderControlThickness) {
            return kSliderThumbLength;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* const bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        // A busy bar, with minimum and maximum both 0, goes to the wrapped style; this also keeps
        // the division below from dividing by zero.
        if (element != CE_ProgressBarContents || bar == nullptr || bar->maximum <= bar->minimum) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        constexpr int kSegment = 8;
        constexpr int kGap = 2;
        const QRect inside = bar->rect.adjusted(2, 2, -2, -2);
        // 64-bit, so that width times progress does not overflow an int.
        const qint64 done = qint64(bar->progress) - bar->minimum;
        const int filled =
            static_cast<int>(inside.width() * done / (qint64(bar->maximum) - bar->minimum));
        const QBrush brush = bar->palette.brush(QPalette::Highlight);
        // With 100 pixels inside, a range of 0 to 200 and progress 50, filled is 25: segments
        // start at 0, 10 and 20, and the last is drawn whole, to 28. Only the inside's right edge
        // cuts one short.
        for (int x = 0; x < filled; x += kSegment + kGap) {
            painter->fillRect(inside.x() + x, inside.y(), std::min(kSegment, inside.width() - x),
                              inside.height(), brush);
        }
    }
};

}  // namespace

void UseClassicWindowStyle() {
    // Without that style in the factory, the application keeps the one it has. The proxy takes
    // ownership of windows.
    if (QStyle* const windows = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(new ClassicStyle(windows));
    }
}

}  // namespace tolvek
