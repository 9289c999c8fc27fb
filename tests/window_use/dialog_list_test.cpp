// The dialogs' file lists: under any locale they speak German as the rest of the window does
// (sizes, dates and the files' types), and they show the sizes of the moment.

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QtTest/QTest>
#include <filesystem>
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
            return index.isValid() && !shown(2).isEmpty();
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

// Another program writes a file while the list first reads the folder, its whole text within
// one tick of the file system's clock: the list shows its size when the dialog opens again.
TEST_F(DialogLocale, AFileWrittenAfterTheFirstListingShowsItsSizeOnReopening) {
    const std::string text = folder.File("b.txt");
    WriteFileBytes(text, "");
    const auto made = std::filesystem::last_write_time(text);
    QString first, again;
    answerer.PlanDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.path().string()));
        first = ListedRow(dialog, text).size;
        Cancel()(dialog);
    });
    Click(*form.Button1);
    ASSERT_EQ(first, "0 Bytes");
    WriteFileBytes(text, std::string(2 * 1024 * 1024, 'E'));
    std::filesystem::last_write_time(text, made);
    answerer.PlanDialog([&](QFileDialog& dialog) {
        static_cast<void>(
            QTest::qWaitFor([&] { return ListedRow(dialog, text).size != first; }, 3000));
        again = ListedRow(dialog, text).size;
        Cancel()(dialog);
    });
    Click(*form.Button1);
    EXPECT_EQ(again, "2,00 MiB");
}

}  // namespace
}  // namespace tolvek::test
