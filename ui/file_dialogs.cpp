#include "ui/file_dialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>

namespace tolvek {

namespace {

QFileDialog* MakeFileDialog(QWidget* window, QFileDialog::AcceptMode mode, const QString& filter) {
    auto* const dialog = new QFileDialog(window);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);  // neither the file nor its folder must exist
    dialog->setNameFilter(filter);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

}  // namespace

QFileDialog* MakeOpenDialog(QWidget* window) {
    // No title set: an empty one would replace the toolkit's default by the program's name.
    return MakeFileDialog(window, QFileDialog::AcceptOpen, QStringLiteral("TXT (*.txt)"));
}

QFileDialog* MakeSaveDialog(QWidget* window) {
    QFileDialog* const dialog =
        MakeFileDialog(window, QFileDialog::AcceptSave, QStringLiteral("WAV (*.wav)"));
    dialog->setWindowTitle(QStringLiteral("Speichern"));
    dialog->setDefaultSuffix(QStringLiteral("wav"));
    return dialog;
}

void RereadFileList(QFileDialog& dialog, const QString& last_path) {
    const QString folder = last_path.isEmpty() ? dialog.directory().absolutePath()
                                               : QFileInfo(last_path).absolutePath();
    // Leaving a folder marks its listing as stale; coming back lists it again.
    const QString elsewhere = folder == QDir::rootPath() ? QDir::tempPath() : QDir::rootPath();
    dialog.setDirectory(elsewhere);
    dialog.setDirectory(folder);
}

void ClosePopups(QFileDialog& dialog) {
    for (QCompleter* const completer : dialog.findChildren<QCompleter*>()) {
        if (QAbstractItemView* const popup = completer->popup()) {
            popup->hide();
        }
    }
}

}  // namespace tolvek
