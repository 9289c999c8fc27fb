#pragma once

#include <cstddef>
#include <cstdint>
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

    // The next byte; reading past the end raises IoError 100.
    std::uint8_t ReadByte();

    void Close();

private:
    bool Fill();

    std::string path_;
    UniqueFd fd_;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace tolvek
