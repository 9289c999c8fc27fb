#include "ui/dialogs/file_dialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>

#include "ui/dialogs/dialog_size.h"

namespace tolvek {

namespace {

// The file list's sizes and dates in the default locale, German as the rest of the window;
// the dialog's own model writes them in the system's, English under "C". Sizes are read as
// they are shown: the model keeps the size it first saw of a file whose modification time
// has not moved on its clock's tick, "0 bytes" for one that was being written then.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* const files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSizeColumn && !files->isDir(source)) {
            return QLocale().formattedDataSize(QFileInfo(files->filePath(source)).size());
        }
        if (index.column() == kDateColumn) {
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// The dialog selects in its file list every entry that names a typed path or a part of it,
// so a typed full path can leave the shown folder itself selected, or a folder above it,
// and that selection then wins over the name typed; only entries of the shown folder are
// kept selected, and a path typed elsewhere is read from the name field.
void KeepSelectionInShownFolder(QFileDialog& dialog) {
    auto* const list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || list->selectionModel() == nullptr) {
        return;
    }
    QItemSelectionModel* const selection = list->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &dialog,
                     [list, selection](const QItemSelection& selected) {
                         for (const QModelIndex& index : selected.indexes()) {
                             if (index.parent() != list->rootIndex()) {
                                 selection->select(index, QItemSelectionModel::Deselect);
                             }
                         }
                     });
}

// A dialog that lists the files of one type: type_name (the filter's name) and extension.
QFileDialog* MakeFileDialog(QWidget* window, QFileDialog::AcceptMode mode, const QString& type_name,
                            const QString& extension) {
    auto* const dialog = new QFileDialog(window);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);  // neither the file nor its folder must exist
    dialog->setNameFilter(type_name + QStringLiteral(" (*.") + extension + QStringLiteral(")"));
    dialog->setSizeGripEnabled(true);
    dialog->setProxyModel(new FileColumns(dialog));
    KeepSelectionInShownFolder(*dialog);  // after the proxy, which brings its own selection
    GiveFirstSize(*dialog, extension);
    return dialog;
}

}  // namespace

QFileDialog* MakeOpenDialog(QWidget* window) {
    // No title set: an empty one would replace the toolkit's default by the program's name.
    return MakeFileDialog(window, QFileDialog::AcceptOpen, QStringLiteral("TXT"),
                          QStringLiteral("txt"));
}

QFileDialog* MakeSaveDialog(QWidget* window) {
    QFileDialog* const dialog = MakeFileDialog(window, QFileDialog::AcceptSave,
                                               QStringLiteral("WAV"), QStringLiteral("wav"));
    dialog->setWindowTitle(QStringLiteral("Speichern"));
    dialog->setDefaultSuffix(QStringLiteral("wav"));
    return dialog;
}

void ShowLastChoice(QFileDialog& dialog, const QString& last_path) {
    dialog.selectFile(last_path);
    // selectFile leaves the field as it is for an empty name.
    if (last_path.isEmpty()) {
        if (auto* const field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            field->clear();
        }
    }
}

void RereadFileList(QFileDialog& dialog, const QString& last_path) {
    QString folder = last_path.isEmpty() ? dialog.directory().absolutePath()
                                         : QFileInfo(last_path).absolutePath();
    // A folder typed wrong, or gone since, gives way to the nearest one that is there.
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath()) {
        folder = QFileInfo(folder).absolutePath();
    }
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
