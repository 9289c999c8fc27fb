#pragma once

#include <QLocale>
#include <QTranslator>

namespace tolvek {

// Qt's own German texts for its dialogs and boxes ("Suchen in", "Abbrechen", "Öffnen"),
// whatever the locale, since every text of the window is German, and German as the default
// locale for the sizes, dates and file types they show. Installed while the object lives; where the
// translations are not installed, Qt's English texts stay.
class QtGermanTranslations {
public:
    QtGermanTranslations();
    ~QtGermanTranslations();

    QtGermanTranslations(const QtGermanTranslations&) = delete;
    QtGermanTranslations& operator=(const QtGermanTranslations&) = delete;

    bool loaded() const { return loaded_; }

private:
    QLocale previous_locale_;
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace tolvek
