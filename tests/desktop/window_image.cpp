/*
 * Turns an X window dump into a grid of pixel values and counts the different ones within a
 * rectangle. CaptureWindow hands xwd's output to ReadWindowDump, which checks the header and the
 * sizes before it reads a pixel, then fills the image row by row. ColoursIn indexes that grid as y
 * * width + x, so pixels must hold width * height values.
 */
#include "window_image.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace tolvek::test {

namespace {

// The header's fields, 32-bit words in the most significant byte first.
enum HeaderField : std::size_t {
    kHeaderSize = 0,
    kPixmapFormat = 2,
    kPixmapWidth = 4,
    kPixmapHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColours = 19,
    kHeaderFields = 25,
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kLeastSignificantFirst = 0;
constexpr std::size_t kColourEntryBytes = 12;

// The cast to unsigned char matters where char is signed: a byte of 0x80 or more would otherwise
// widen to a negative number and set the higher bits of the word.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        word = word << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return word;
}

std::uint32_t Pixel(const std::string& bytes, std::size_t at, std::size_t size,
                    bool least_significant_first) {
    std::uint32_t pixel = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        // The bytes 01 02 03 give 0x030201 with the least significant first, otherwise 0x010203.
        pixel |= std::uint32_t{byte} << (least_significant_first ? 8 * i : 8 * (size - 1 - i));
    }
    return pixel;
}

}  // namespace

int WindowImage::ColoursIn(PixelRect rect) const {
    const int left = std::clamp(rect.x, 0, width);
    // With left as the lower bound, a rectangle of negative width or beyond the image comes out
    // empty and counts 0. In an image 100 wide, x -5 and width 20 cover columns 0 to 14.
    const int right = std::clamp(rect.x + rect.width, left, width);
    const int top = std::clamp(rect.y, 0, height);
    const int bottom = std::clamp(rect.y + rect.height, top, height);
    std::set<std::uint32_t> colours;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            colours.insert(pixels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    return static_cast<int>(colours.size());
}

std::optional<WindowImage> ReadWindowDump(const std::string& bytes) {
    if (bytes.size() < kHeaderFields * 4) {
        return std::nullopt;
    }
    const auto field = [&](HeaderField name) { return Word(bytes, name * 4); };
    const std::size_t pixel_bytes = field(kBitsPerPixel) / 8;
    if (field(kPixmapFormat) != kZPixmap || (pixel_bytes != 3 && pixel_bytes != 4)) {
        return std::nullopt;
    }
    WindowImage image{.width = static_cast<int>(field(kPixmapWidth)),
                      .height = static_cast<int>(field(kPixmapHeight))};
    const std::size_t line = field(kBytesPerLine);
    const std::size_t start =
        std::size_t{field(kHeaderSize)} + std::size_t{field(kColours)} * kColourEntryBytes;
    // A line may be longer than its pixels: five pixels of 3 bytes need 15, and a line of 16
    // passes. Rows are therefore stepped by line, not by width.
    if (line < pixel_bytes * image.width || bytes.size() < start + line * image.height) {
        return std::nullopt;
    }
    // Bits outside the three masks, such as a spare fourth byte, are dropped so that they cannot
    // make one colour count as two.
    const std::uint32_t colour_bits = field(kRedMask) | field(kGreenMask) | field(kBlueMask);
    const bool least_significant_first = field(kByteOrder) == kLeastSignificantFirst;
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(Pixel(bytes, start + y * line + x * pixel_bytes, pixel_bytes,
                                         least_significant_first) &
                                   colour_bits);
        }
    }
    return image;
}

std::optional<WindowImage> CaptureWindow(const DesktopSession& session, const XWindow& window) {
    return ReadWindowDump(session.Run({"xwd", "-silent", "-id", window.id}));
}

}  // namespace tolvek::test
