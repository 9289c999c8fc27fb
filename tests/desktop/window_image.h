#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop_session.h"

namespace tolvek::test {

// A rectangle of a window, in its pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A window's pixels, rows from the top, each the pixel value the window's visual gives a
// colour.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels{};

    // The number of different colours inside rect, which is cut to the image.
    int ColoursIn(PixelRect rect) const;
};

// An image in the X window dump format of 24 or 32 bits a pixel; nothing for a dump of
// another kind or one cut short.
std::optional<WindowImage> ReadWindowDump(const std::string& bytes);

// The window's pixels read from the window itself, as xwd -id reads a window that nothing
// covers. A dump of the screen is no substitute: xwd reads it colormap by colormap, each
// from the lowest window that has that colormap, and Qt gives its windows a colormap of
// their own, so a box over the main window is read from the main window beneath it, whose
// hidden part the server gives as black.
std::optional<WindowImage> CaptureWindow(const DesktopSession& session, const XWindow& window);

}  // namespace tolvek::test
