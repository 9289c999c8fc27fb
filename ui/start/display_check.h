#pragma once

#include <optional>
#include <string>

namespace tolvek {

// Chooses the platform the window opens on before Qt starts, since Qt aborts over a platform
// it cannot start. It reads what Qt reads: the platform from -platform, else QT_QPA_PLATFORM;
// the X display from -display, else DISPLAY; the plugins from -platformpluginpath, else
// QT_QPA_PLATFORM_PLUGIN_PATH, and Qt's plugin folders (each option also with two dashes).
// With no platform named, the first that can be reached is set as QT_QPA_PLATFORM: a Wayland
// compositor that accepts a connection, then an X server that answers (only X when -display
// names one). A named list stays as it is when one of its platforms can start: X or Wayland
// when reachable, any other when Qt has a plugin for it. Gives the German message that names
// what was tried when none can, and nothing otherwise.
std::optional<std::string> ChooseDisplayPlatform(int argc, char* argv[]);

}  // namespace tolvek
