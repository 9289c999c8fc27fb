#include "ui/dialogs/dialog_size.h"

#include <QAbstractFileIconProvider>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTime>
#include <QTreeView>
#include <algorithm>

namespace tolvek {

namespace {

// The file list's columns after the name, as Qt's file model orders them.
constexpr int kFirstColumnAfterName = 1;
constexpr int kColumns = 4;

// The widest texts of each column after the name, in the words the list shows them in: sizes
// and dates as the dialog's columns write them, types as the dialog's own icon provider names
// a drive and folders, and as the MIME database names the files shown.
QStringList WidestTexts(const QFileDialog& dialog, int column, const QString& shown_extension) {
    const QLocale locale;
    switch (column) {
        case 1:
            return {locale.formattedDataSize(1024 * 1024 - 1)};
        case 2: {
            QStringList types{QMimeDatabase()
                                  .mimeTypeForFile(QStringLiteral("x.") + shown_extension,
                                                   QMimeDatabase::MatchExtension)
                                  .comment()};
            if (const QAbstractFileIconProvider* const provider = dialog.iconProvider()) {
                for (const QString& folder :
                     {QDir::rootPath(), QDir::tempPath(), QDir::homePath()}) {
                    types << provider->type(QFileInfo(folder));
                }
            }
            return types;
        }
        default:
            return {locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)),
                                    QLocale::ShortFormat)};
    }
}

// The width the list's style gives an item of text alone, its margins included.
int ItemWidth(const QTreeView& list, const QString& text) {
    QStyleOptionViewItem item;
    item.initFrom(&list);
    item.font = list.font();
    item.fontMetrics = QFontMetrics(item.font);
    item.features = QStyleOptionViewItem::HasDisplay;
    item.text = text;
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), &list).width();
}

}  // namespace

void GiveFirstSize(QFileDialog& dialog, const QString& shown_extension) {
    auto* const list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* const sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* const splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (list == nullptr || sidebar == nullptr || splitter == nullptr ||
        dialog.layout() == nullptr) {
        return;
    }
    QHeaderView* const header = list->header();
    int columns_width = header->sectionSize(0);
    for (int column = kFirstColumnAfterName; column < kColumns; ++column) {
        int width = header->sectionSizeHint(column);
        for (const QString& text : WidestTexts(dialog, column, shown_extension)) {
            width = std::max(width, ItemWidth(*list, text));
        }
        header->resizeSection(column, width);
        columns_width += width;
    }
    const int list_width = columns_width + 2 * list->frameWidth() +
                           list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int sidebar_width = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth();
    splitter->setSizes({sidebar_width, list_width});
    const QMargins margins = dialog.layout()->contentsMargins();
    const int width =
        margins.left() + sidebar_width + splitter->handleWidth() + list_width + margins.right();
    // Never wider than the screen, where the list then scrolls.
    const int room =
        dialog.screen() != nullptr ? dialog.screen()->availableGeometry().width() : width;
    dialog.resize(std::clamp(width, dialog.width(), std::max(room, dialog.width())),
                  dialog.height());
}

}  // namespace tolvek
