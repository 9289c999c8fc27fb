#pragma once

#include <optional>
#include <string>

namespace tolvek {

// Chooses the platform the window opens on before Qt starts, since Qt aborts over a display
// it cannot reach: a Wayland compositor that accepts a connection, an X server that
// answers, in that order, set as QT_QPA_PLATFORM. A platform named by hand (offscreen, say)
// is kept, an X or Wayland one only if it is reachable. Gives the German message that names
// what was tried when no display can be reached, and nothing otherwise.
std::optional<std::string> ChooseDisplayPlatform(int argc, char* argv[]);

}  // namespace tolvek
