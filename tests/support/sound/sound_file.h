#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::test {

// A WAV file as libsndfile reads it.
struct SoundFile {
    std::int64_t frames = 0;
    int channels = 0;
    int rate = 0;
    int format = 0;
    std::vector<std::int16_t> samples;
};

// Opens path with libsndfile; throws with libsndfile's reason when it refuses the file.
SoundFile ReadSoundFile(const std::string& path);

// A finished file: 44 + 2n bytes with the header for n samples at rate, and libsndfile reads
// it as mono 16-bit PCM WAV with those n samples at that rate.
::testing::AssertionResult IsWaveFile(const std::string& path, std::uint32_t n, std::uint32_t rate);

}  // namespace tolvek::test
