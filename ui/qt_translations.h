#pragma once

#include <QTranslator>

namespace tolvek {

// Qt's own German texts for its dialogs and boxes ("Suchen in", "Abbrechen", "Öffnen"),
// whatever the locale, since every text of the window is German. Installed while the
// object lives; where the translations are not installed, Qt's English texts stay.
class QtGermanTranslations {
public:
    QtGermanTranslations();
    ~QtGermanTranslations();

    QtGermanTranslations(const QtGermanTranslations&) = delete;
    QtGermanTranslations& operator=(const QtGermanTranslations&) = delete;

    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace tolvek
