#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek::test {

// "52 49 46 46" into its bytes.
std::string FromHex(std::string_view hex);

// The bytes as "52 49 46 46", for readable failure messages.
std::string ToHex(std::string_view bytes);

std::uint16_t U16At(std::string_view bytes, std::size_t offset);
std::uint32_t U32At(std::string_view bytes, std::size_t offset);

// Sample number index of a whole WAV file, counted after its 44 header bytes.
std::int16_t SampleAt(std::string_view file, std::size_t index);

// The 16-bit samples after the 44 header bytes.
std::vector<std::int16_t> SamplesOf(std::string_view file);

// The samples of a finished Morse or sine file without its header.
std::string SampleBytesOf(std::string_view file);

// The 44 header bytes of a mono 16-bit PCM file with n samples at rate, built field by
// field from the WAV layout.
std::string ExpectedHeader(std::uint32_t n, std::uint32_t rate);

// Every one of the 44 header bytes as a mono 16-bit PCM header for n samples at rate; a
// failure names the first field that differs.
::testing::AssertionResult HasHeader(std::string_view file, std::uint32_t n, std::uint32_t rate);

}  // namespace tolvek::test
