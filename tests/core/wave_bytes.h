#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wave/wave_writer.h"

namespace tolvek::test {

// The bytes that write leaves in a new file at path, between CreateOutput and CloseOutput.
std::string WrittenBytes(const std::string& path, const std::function<void(WaveWriter&)>& write);

// "52 49 46 46" into its bytes.
std::string FromHex(std::string_view hex);

// The bytes as "52 49 46 46", for readable failure messages.
std::string ToHex(std::string_view bytes);

std::uint16_t U16At(std::string_view bytes, std::size_t offset);
std::uint32_t U32At(std::string_view bytes, std::size_t offset);

// The 16-bit samples after the 44 header bytes.
std::vector<std::int16_t> SamplesOf(std::string_view file);

// The samples of a finished Morse or sine file without its header.
std::string SampleBytesOf(std::string_view file);

// Every one of the 44 header bytes as a mono 16-bit PCM header for n samples at rate.
::testing::AssertionResult HasHeader(std::string_view file, std::uint32_t n, std::uint32_t rate);

}  // namespace tolvek::test

namespace tolvek::test {

// The samples cut into units of n: '=' for a unit with any sound in it, '_' for a silent
// one, so that a dit at the start of a text reads "=_". Fails when the samples do not fill
// whole units.
std::string UnitTimeline(const std::vector<std::int16_t>& samples, std::size_t n);

// The timeline that Morse elements written as "-.-." key: each element with its unit of
// silence, then the letter gap.
std::string TimelineOfElements(std::string_view elements);

}  // namespace tolvek::test
