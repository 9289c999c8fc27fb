#include "ui/start/qt_settings.h"

#include <QSettings>
#include <QString>

namespace tolvek {

void KeepNoQtSettings() {
    // The null device is a file on every system, never a folder: nothing can be opened below
    // it, and no folder made there, whoever runs the program.
    const QString nowhere = QStringLiteral("/dev/null/");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, nowhere);
        }
    }
}

}  // namespace tolvek
