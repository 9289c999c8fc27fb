#pragma once

#include <string>

#include "wave/io_error.h"

namespace tolvek::cli {

// The encoder behind an MP3, Ogg, Opus or FLAC file refused or failed; what() names the file
// and the encoder's own reason.
class EncoderError : public TolvekError {
public:
    EncoderError(const std::string& path, const std::string& reason)
        : TolvekError("Die Datei " + path + " konnte nicht kodiert werden: " + reason) {}
};

}  // namespace tolvek::cli
