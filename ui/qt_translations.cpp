/*
 * Loads Qt's German catalogue and installs it, remembering success so that only an installed
 * translator is removed again.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tolvek {

QtGermanTranslations::QtGermanTranslations() {
    // Installing fails without an application object, so that must exist first.
    loaded_ = translator_.load(QStringLiteral("qt_de"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
}

QtGermanTranslations::~QtGermanTranslations() {
    if (loaded_) {
        QCoreApplication::removeTranslator(&translator_);
    }
}

}  // namespace tolvek
