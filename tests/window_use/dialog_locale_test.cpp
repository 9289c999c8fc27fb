// Under any locale the dialogs' file lists speak German as the rest of the window does:
// sizes, dates and the files' types.

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QtTest/QTest>
#include <string>

#include "file_bytes.h"
#include "temp_dir.h"
#include "window_driver.h"

namespace tolvek::test {
namespace {

class DialogLocale : public WindowTest {
protected:
    TempDir folder;
};

struct Row {
    QString size, type, date;
};

// The size, type and date columns the open dialog's detail view shows for path, once it
// lists them.
Row ListedRow(QFileDialog& dialog, const std::string& path) {
    auto* const files = dialog.findChild<QFileSystemModel*>();
    const auto* const view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    const auto* const proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
    const QString name = QString::fromStdString(path);
    const auto shown = [&](int column) {
        const QModelIndex source = files->index(name, column);
        return (proxy != nullptr ? proxy->mapFromSource(source) : source).data().toString();
    };
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const QModelIndex index = files->index(name);
            return index.isValid() && files->size(index) > 0 && !shown(2).isEmpty();
        },
        5000));
    return {shown(1), shown(2), shown(3)};
}

TEST_F(DialogLocale, SizesDatesAndTypesAreGerman) {
    const std::string text = folder.File("brief.txt");
    const std::string big = folder.File("gross.txt");
    WriteFileBytes(text, std::string(27, 'E'));
    WriteFileBytes(big, std::string(2 * 1024 * 1024, 'E'));
    Row small_row, big_row;
    answerer.PlanDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.path().string()));
        small_row = ListedRow(dialog, text);
        big_row = ListedRow(dialog, big);
        Cancel()(dialog);
    });
    Click(*form.Button1);
    EXPECT_EQ(small_row.size, "27 Bytes");
    EXPECT_EQ(big_row.size, "2,00 MiB");
    // The type of a text file in German, from the system's MIME names or the dialog's own.
    EXPECT_FALSE(small_row.type.contains("document")) << small_row.type.toStdString();
    EXPECT_FALSE(small_row.type.contains("File")) << small_row.type.toStdString();
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime written = QFileInfo(QString::fromStdString(text)).lastModified();
    EXPECT_EQ(small_row.date, german.toString(written, QLocale::ShortFormat))
        << small_row.date.toStdString();
}

}  // namespace
}  // namespace tolvek::test
