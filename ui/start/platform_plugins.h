#pragma once

#include <QString>
#include <QStringList>

namespace tolvek {

// The platforms Qt has a plugin for, by the keys Qt names them with ("xcb", "wayland",
// "offscreen"), lower-case and sorted: read from the plugins' metadata, without loading them,
// in the folder Qt is pointed at (plugin_folder, when given) and in the platforms folders of
// Qt's plugin paths.
QStringList InstalledPlatforms(const QString& plugin_folder);

}  // namespace tolvek
