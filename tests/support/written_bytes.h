#pragma once

#include <functional>
#include <string>

#include "wave/wave_writer.h"

namespace tolvek::test {

// The bytes that write leaves in a new file at path, between CreateOutput and CloseOutput.
std::string WrittenBytes(const std::string& path, const std::function<void(WaveWriter&)>& write);

}  // namespace tolvek::test
