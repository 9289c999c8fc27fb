#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wave/unique_fd.h"

namespace tolvek {

// Reads a text file byte by byte through a buffer. The text ends at the file's physical
// end or at its first byte 0x1A. A pipe, a device or a socket is refused with
// JobRefusedError when it is opened; every other failure raises IoError.
class TextReader {
public:
    TextReader();

    // Opens path read-only at its first byte, closing what was open before.
    void Open(const std::string& path);

    // True at the end of the text; may read ahead into the buffer.
    bool AtEnd();

    // The text from the next byte on, up to count bytes of it (fewer only where the text
    // ends sooner, or beyond the buffer's size), without reading them.
    std::span<const std::uint8_t> Ahead(std::size_t count);

    // The next byte; reading past the end raises IoError 100.
    std::uint8_t ReadByte();

    void Close();

private:
    // Reads more after the bytes not yet taken, moved to the buffer's start; false at the end.
    bool Fill();
    // One read into buffer_ from filled_ on; the count read, 0 at the end.
    std::size_t ReadInto();

    std::string path_;
    UniqueFd fd_;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace tolvek
