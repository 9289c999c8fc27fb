#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::test {

// The encoder's delay: the shift, from 0 to max_delay samples, at which the decoded samples
// line up best with the WAV's.
std::size_t DelayOf(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& wave,
                    std::size_t max_delay);

// Whether a decoded lossy file keys what the WAV keys: in every Morse unit of n samples the
// tone is on (the RMS of the unit's middle half above half the amplitude; a clean tone has
// 0.71) where the WAV has sound and off (below an eighth) where it is silent, after the
// encoder's delay.
::testing::AssertionResult KeysLikeTheWave(const std::vector<std::int16_t>& decoded,
                                           const std::vector<std::int16_t>& wave, std::size_t n,
                                           double amplitude);

// The tones in the samples: a tone begins where the RMS of a millisecond rises above a
// quarter of the amplitude and ends where it falls below an eighth, so that a tone chopped
// by its encoder counts twice.
std::size_t ToneCount(const std::vector<std::int16_t>& samples, std::int32_t sample_rate,
                      double amplitude);

// What an operator hears in samples of exact silence between tones, for a unit of n samples:
// each sign as its dits and dahs (a tone of under 2 units a dit, else a dah; a silence of
// under 2 units inside a sign), and " " for a silence of 5 units or more between them.
std::vector<std::string> HeardSigns(const std::vector<std::int16_t>& samples, std::int64_t n);

// The code of a character as the tables of the amateur radio societies give it, in dits and
// dahs, upper and lower case alike; empty for one they give none. The window's table keys
// "`" as "@", and so does this.
std::string OperatorCode(char32_t c);

}  // namespace tolvek::test
