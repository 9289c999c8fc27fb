#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tolvek::test {

// The tone pattern of a recording: blocks of kEnvelopeBlock samples, each on when its peak
// reaches half the loudest peak of the reference it is compared with.
inline constexpr std::size_t kEnvelopeBlock = 8;

std::vector<bool> Envelope(std::span<const std::int16_t> samples, std::int32_t threshold);

// The elements of a pattern: the first block of each run of tone and the block after it.
std::vector<std::pair<std::size_t, std::size_t>> Elements(const std::vector<bool>& envelope);

// The half of the peak that Envelope takes for tone.
std::int32_t HalfPeak(std::span<const std::int16_t> samples);

// Where reference begins in recording: the offset of the best cross-correlation of the two
// envelopes (on +1, off -1), then the sample within that block whose samples agree best.
std::size_t AlignedOffset(std::span<const std::int16_t> recording,
                          std::span<const std::int16_t> reference);

}  // namespace tolvek::test
