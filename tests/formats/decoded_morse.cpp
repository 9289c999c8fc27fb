/*
 * Checks decoded audio against the Morse wave it was encoded from. A correlation finds how many
 * samples the codec delayed the sound; with that shift, the RMS of each unit shows whether tone
 * and pause fall where the wave has them. The separate count of tones goes by loudness alone and
 * needs no reference wave, so it also shows a tone broken in two.
 */
#include "decoded_morse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tolvek::test {

std::size_t DelayOf(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& wave,
                    std::size_t max_delay) {
    constexpr std::size_t kCompared = 20000;
    std::size_t best = 0;
    double best_sum = -1e300;
    for (std::size_t d = 0; d <= max_delay; ++d) {
        double sum = 0;
        // Each delay is scored on at most the first 20000 samples, fewer where either signal ends.
        for (std::size_t k = 0; k < kCompared && k < wave.size() && k + d < decoded.size(); ++k) {
            sum += static_cast<double>(wave[k]) * static_cast<double>(decoded[k + d]);
        }
        // Strictly greater, so the smallest of equally good delays wins.
        if (sum > best_sum) {
            best_sum = sum;
            best = d;
        }
    }
    return best;
}

::testing::AssertionResult KeysLikeTheWave(const std::vector<std::int16_t>& decoded,
                                           const std::vector<std::int16_t>& wave, std::size_t n,
                                           double amplitude) {
    const std::size_t delay = DelayOf(decoded, wave, 3000);
    const std::size_t units = wave.size() / n;
    for (std::size_t j = 0; j < units; ++j) {
        bool sound = false;
        for (std::size_t k = j * n; k < (j + 1) * n; ++k) {
            sound = sound || wave[k] != 0;
        }
        double energy = 0;
        std::size_t count = 0;
        // Only the middle half counts, as lossy codecs smear the edges: for n = 100, samples 25 to
        // 74 of the unit.
        for (std::size_t k = j * n + n / 4; k < j * n + 3 * n / 4; ++k) {
            const double x = k + delay < decoded.size() ? decoded[k + delay] : 0.0;
            energy += x * x;
            ++count;
        }
        const double rms = std::sqrt(energy / static_cast<double>(count));
        // At amplitude 8000 a sounding unit needs an RMS of at least 4000, a silent one at most
        // 1000.
        if (sound ? rms < amplitude / 2 : rms > amplitude / 8) {
            return ::testing::AssertionFailure()
                   << "unit " << j << " of " << units << " should be " << (sound ? "on" : "off")
                   << " but its RMS is " << rms << " (delay " << delay << ")";
        }
    }
    return ::testing::AssertionSuccess() << "delay " << delay;
}

std::size_t ToneCount(const std::vector<std::int16_t>& samples, std::int32_t sample_rate,
                      double amplitude) {
    const std::size_t window =
        std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate) / 1000);
    std::size_t tones = 0;
    bool on = false;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0;
        for (std::size_t k = start; k < start + window; ++k) {
            energy += static_cast<double>(samples[k]) * samples[k];
        }
        const double rms = std::sqrt(energy / static_cast<double>(window));
        // Two thresholds keep ripple from counting twice: at amplitude 8000 a tone starts above
        // 2000 and ends below 1000.
        if (!on && rms > amplitude / 4) {
            on = true;
            ++tones;
        } else if (on && rms < amplitude / 8) {
            on = false;
        }
    }
    return tones;
}

}  // namespace tolvek::test
