// The dialogs' file lists: under any locale they speak German as the rest of the window does
// (sizes, dates and the files' types), they show the sizes of the moment, and at their first
// size every column and every entry of the sidebar shows whole.

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <QtTest/QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// A home folder of the given name, set before the window and its dialogs are made, since
// the sidebar names it; the home of before is back once the test is over.
class HomeNamed {
protected:
    explicit HomeNamed(const std::string& name) : home_(folder.File(name)) {
        if (const char* const home = std::getenv("HOME")) {
            before_ = home;
        }
        std::filesystem::create_directory(home_);
        ::setenv("HOME", home_.c_str(), 1);
    }
    ~HomeNamed() {
        if (before_) {
            ::setenv("HOME", before_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

    TempDir folder;

private:
    const std::string home_;
    std::optional<std::string> before_;
};

// A home whose name is wider in the sidebar than its first entry, "Computer".
class FirstDialogSize : public HomeNamed, public WindowTest {
protected:
    FirstDialogSize() : HomeNamed("nutzername") {}
};

// A home whose name would make the dialog wider than Qt's offscreen screen of 800 pixels.
class FirstDialogSizeOnASmallScreen : public HomeNamed, public WindowTest {
protected:
    FirstDialogSizeOnASmallScreen()
        : HomeNamed("ein-recht-langer-nutzername-der-kein-ende-nimmt") {}
};

// What the dialog cuts off at the size it opens with: a column narrower than its widest entry
// or its heading, a sidebar narrower than its widest entry.
std::vector<std::string> CutOff(QFileDialog& dialog) {
    std::vector<std::string> cut;
    auto* const list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* const sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    const QHeaderView* const header = list->header();
    // The view's own measure of its widest entry, which the tree keeps to itself.
    const QAbstractItemView& view = *list;
    for (int column = 0; column < header->count(); ++column) {
        const int needed =
            std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
        if (header->sectionSize(column) < needed) {
            cut.push_back("column " + std::to_string(column) + ": " +
                          std::to_string(header->sectionSize(column)) + " of " +
                          std::to_string(needed));
        }
    }
    if (header->length() > list->viewport()->width()) {
        cut.push_back("the columns are wider than the list");
    }
    if (sidebar->viewport()->width() < sidebar->sizeHintForColumn(0)) {
        cut.push_back("sidebar: " + std::to_string(sidebar->viewport()->width()) + " of " +
                      std::to_string(sidebar->sizeHintForColumn(0)));
    }
    return cut;
}

TEST_F(FirstDialogSize, ShowsEveryColumnAndTheSidebarWhole) {
    std::filesystem::create_directory(folder.File("Ordner"));
    // The longest sizes of their units, and a file of each dialog's type.
    WriteFileBytes(folder.File("brief.txt"), std::string(190124, 'E'));
    WriteFileBytes(folder.File("brief.wav"), std::string(1023, '\0'));
    for (QPushButton* const button : {form.Button1, form.Button3}) {
        SCOPED_TRACE(button->text().toStdString());
        std::vector<std::string> cut{"the dialog did not open"};
        answerer.PlanDialog([&](QFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder.path().string()));
            const bool open = button == form.Button1;
            ListedRow(dialog, folder.File(open ? "brief.txt" : "brief.wav"));
            ListedRow(dialog, folder.File("Ordner"));
            cut = CutOff(dialog);
            Cancel()(dialog);
        });
        Click(*button);
        EXPECT_EQ(cut, std::vector<std::string>{});
    }
}

// The window system's frame around it aside.
TEST_F(FirstDialogSizeOnASmallScreen, IsNoWiderThanTheScreen) {
    for (QPushButton* const button : {form.Button1, form.Button3}) {
        SCOPED_TRACE(button->text().toStdString());
        int width = 0;
        int room = 0;
        answerer.PlanDialog([&](QFileDialog& dialog) {
            width = dialog.width();
            room = dialog.screen()->availableGeometry().width();
            Cancel()(dialog);
        });
        Click(*button);
        EXPECT_GT(width, 0);
        EXPECT_LE(width, room);
    }
}

}  // namespace
}  // namespace tolvek::test
