/*
 * Turns samples into on/off blocks of tone and finds where a reference signal lies in a recording.
 * AlignedOffset takes its threshold from the reference through HalfPeak and applies it to both
 * signals in Envelope. It then searches in two passes, first by whole blocks on the envelopes,
 * then by single samples around the best block. Elements turns an envelope into ranges of blocks.
 */
#include "tone_envelope.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tolvek::test {

std::vector<bool> Envelope(std::span<const std::int16_t> samples, std::int32_t threshold) {
    std::vector<bool> envelope;
    // Only full blocks count: 20 samples give 2 blocks and the last 4 samples are ignored.
    for (std::size_t start = 0; start + kEnvelopeBlock <= samples.size(); start += kEnvelopeBlock) {
        std::int32_t peak = 0;
        for (const std::int16_t sample : samples.subspan(start, kEnvelopeBlock)) {
            // Widened before abs, so that -32768 gives 32768, which an int16_t cannot hold.
            peak = std::max(peak, std::abs(std::int32_t{sample}));
        }
        envelope.push_back(peak >= threshold);
    }
    return envelope;
}

std::vector<std::pair<std::size_t, std::size_t>> Elements(const std::vector<bool>& envelope) {
    std::vector<std::pair<std::size_t, std::size_t>> elements;
    for (std::size_t k = 0; k < envelope.size(); ++k) {
        // A run opens where tone follows silence or the start; the end then moves along with it.
        // The pattern off, on, on, off, on gives (1, 3) and (4, 5).
        if (envelope[k] && (k == 0 || !envelope[k - 1])) {
            elements.emplace_back(k, k);
        }
        if (envelope[k]) {
            elements.back().second = k + 1;
        }
    }
    return elements;
}

std::int32_t HalfPeak(std::span<const std::int16_t> samples) {
    std::int32_t peak = 0;
    for (const std::int16_t sample : samples) {
        peak = std::max(peak, std::abs(std::int32_t{sample}));
    }
    // At least 1, because a threshold of 0 would make silent blocks count as tone.
    return std::max(peak / 2, 1);
}

std::size_t AlignedOffset(std::span<const std::int16_t> recording,
                          std::span<const std::int16_t> reference) {
    const std::int32_t threshold = HalfPeak(reference);
    const std::vector<bool> heard = Envelope(recording, threshold);
    const std::vector<bool> keyed = Envelope(reference, threshold);
    // 0 is also a valid offset, so the result alone does not tell a short recording from a match
    // at the start.
    if (heard.size() < keyed.size()) {
        return 0;
    }
    std::size_t best_block = 0;
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (std::size_t lag = 0; lag + keyed.size() <= heard.size(); ++lag) {
        std::int64_t sum = 0;
        for (std::size_t k = 0; k < keyed.size(); ++k) {
            sum += heard[lag + k] == keyed[k] ? 1 : -1;
        }
        // The strict comparison keeps the earliest lag among equal sums.
        if (sum > best) {
            best = sum;
            best_block = lag;
        }
    }
    // The blocks place it within a block either way; the samples themselves tell the rest.
    const std::size_t first = best_block * kEnvelopeBlock;
    // Clamped at 0 because the subtraction would wrap around in an unsigned type. With first at
    // 80, the offsets 72 to 88 are tried.
    const std::size_t lowest = first >= kEnvelopeBlock ? first - kEnvelopeBlock : 0;
    std::size_t best_offset = first;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (std::size_t offset = lowest;
         offset <= first + kEnvelopeBlock && offset + reference.size() <= recording.size();
         ++offset) {
        std::int64_t difference = 0;
        for (std::size_t k = 0; k < reference.size(); ++k) {
            // The smallest sum of absolute differences wins; 64 bits keep long references from
            // overflowing it.
            difference += std::abs(std::int64_t{recording[offset + k]} - reference[k]);
        }
        if (difference < least) {
            least = difference;
            best_offset = offset;
        }
    }
    return best_offset;
}

}  // namespace tolvek::test
