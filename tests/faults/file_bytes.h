#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::testing {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);

std::uint32_t LittleEndian32(const Bytes& bytes, std::size_t offset);
std::int16_t SampleAt(const Bytes& file, std::size_t index);

// The 44 header bytes of a mono 16-bit PCM file with n samples at rate r, built field by
// field from the WAV layout.
Bytes ExpectedHeader(std::uint32_t n, std::int32_t rate);

}  // namespace tolvek::testing
