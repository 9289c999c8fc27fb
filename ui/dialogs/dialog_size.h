#pragma once

#include <QFileDialog>
#include <QString>

namespace tolvek {

// Gives a file dialog its first size, which a person's resize then replaces: the sidebar as
// wide as its widest entry, and the file list's size, type and date columns as wide as the
// widest text each can show (a size below 1024 of its unit, a folder, a drive or a file of
// the extension shown, a date of two-digit day and month) beside Qt's own room for a name;
// never wider than its screen, nor narrower than Qt makes it.
void GiveFirstSize(QFileDialog& dialog, const QString& shown_extension);

}  // namespace tolvek
