#pragma once

#include <sndfile.h>

namespace tolvek::cli {

// libsndfile's file access over an open descriptor, keeping the system's error of the first
// write that failed: the encoders' final writes happen inside sf_close, whose answer does not
// tell a full disk from a broken stream.
struct DescriptorIo {
    int fd = -1;
    int write_error = 0;  // errno of the first failed write, 0 while every write went through

    // The callbacks, each taking a DescriptorIo as its user data.
    static SF_VIRTUAL_IO* Callbacks();
};

}  // namespace tolvek::cli
