#include "ui/start/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tolvek {

QtGermanTranslations::QtGermanTranslations() {
    // The dialogs' sizes, dates and file types follow the default locale, not the texts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    loaded_ = translator_.load(QStringLiteral("qt_de"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
}

QtGermanTranslations::~QtGermanTranslations() {
    QLocale::setDefault(previous_locale_);
    if (loaded_) {
        QCoreApplication::removeTranslator(&translator_);
    }
}

}  // namespace tolvek
