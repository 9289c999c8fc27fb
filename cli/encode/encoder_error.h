#pragma once

#include <string>

#include "cli/messages/i18n.h"
#include "wave/io_error.h"

namespace tolvek::cli {

// The encoder behind an MP3, Ogg, Opus or FLAC file refused or failed; what() names the file
// and the encoder's own reason.
class EncoderError : public TolvekError {
public:
    EncoderError(const std::string& path, const std::string& reason)
        : TolvekError(
              Format(Tr("The file %s could not be encoded: %s"), path.c_str(), reason.c_str())) {}
};

}  // namespace tolvek::cli
