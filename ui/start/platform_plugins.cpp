/*
 * Collects the platform keys from the plugin metadata of each folder into one list, then sorts it
 * and drops duplicates, since two folders may hold the same plugin. A missing folder adds nothing.
 */
#include "ui/start/platform_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPluginLoader>

namespace tolvek {

namespace {

void AddKeysOfFolder(const QString& folder, QStringList& keys) {
    const QDir plugins(folder);
    for (const QString& file : plugins.entryList(QDir::Files)) {
        if (!QLibrary::isLibrary(file)) {
            continue;
        }
        // entryList() gives bare file names, hence filePath(). A library without this metadata
        // yields an empty array.
        const QJsonObject meta_data = QPluginLoader(plugins.filePath(file)).metaData();
        const QJsonArray plugin_keys = meta_data.value(QStringLiteral("MetaData"))
                                           .toObject()
                                           .value(QStringLiteral("Keys"))
                                           .toArray();
        // Lower-case because PlatformSearch::CanStart looks up a lower-cased name with a
        // case-sensitive contains().
        for (const QJsonValue& key : plugin_keys) {
            keys << key.toString().toLower();
        }
    }
}

}  // namespace

QStringList InstalledPlatforms(const QString& plugin_folder) {
    QStringList keys;
    if (!plugin_folder.isEmpty()) {
        AddKeysOfFolder(plugin_folder, keys);
    }
    for (const QString& path : QCoreApplication::libraryPaths()) {
        AddKeysOfFolder(path + QStringLiteral("/platforms"), keys);
    }
    keys.sort();
    keys.removeDuplicates();
    return keys;
}

}  // namespace tolvek
