/*
 * Switches the application to Qt's "Windows" style, or leaves its style alone when the factory has
 * none.
 */
#include "ui/window_style.h"

#include <QApplication>
#include <QStyleFactory>

namespace tolvek {

void UseClassicWindowStyle() {
    if (QStyle* const style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
}

}  // namespace tolvek
