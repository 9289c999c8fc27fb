#pragma once

#include <sndfile.h>

#include <optional>

#include "cli/encode/sndfile/ogg_serial.h"

namespace tolvek::cli {

// libsndfile's file access over an open descriptor, keeping the system's error of the first
// write that failed: the encoders' final writes happen inside sf_close, whose answer does not
// tell a full disk from a broken stream. With a stamp, every Ogg page gets the stamp's serial
// number on its way to the descriptor.
struct DescriptorIo {
    int fd = -1;
    int write_error = 0;  // errno of the first failed write, 0 while every write went through
    std::optional<OggPageStamp> stamp;

    // Writes what the stamp still holds of a page that never became whole, as it came.
    void WriteHeld();

    // The callbacks, each taking a DescriptorIo as its user data. On a pipe every seek fails,
    // which tells libsndfile that nothing written can be written again.
    static SF_VIRTUAL_IO* Callbacks();
};

}  // namespace tolvek::cli
