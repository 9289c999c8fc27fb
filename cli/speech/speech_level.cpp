#include "cli/speech/speech_level.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr long double kLargestSample = 32767.0L;

std::vector<double> Resampled(std::span<const std::int16_t> speech, std::int32_t from_rate,
                              std::int32_t to_rate) {
    const auto count = static_cast<std::size_t>(
        std::ceil(static_cast<long double>(speech.size()) * to_rate / from_rate));
    std::vector<double> out(count + 1);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // One thread: the samples never depend on how work was shared.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    std::size_t done = 0;
    const soxr_error_t error =
        soxr_oneshot(from_rate, to_rate, 1, speech.data(), speech.size(), nullptr, out.data(),
                     out.size(), &done, &io, &quality, &runtime);
    if (error != nullptr) {
        throw JobRefusedError(error);
    }
    out.resize(done);
    return out;
}

}  // namespace

std::vector<std::int16_t> SpeechAtLevel(std::span<const std::int16_t> speech,
                                        std::int32_t from_rate, std::int32_t to_rate,
                                        std::int32_t amplitude) {
    const std::vector<double> resampled = Resampled(speech, from_rate, to_rate);
    long double energy = 0;
    long double peak = 0;
    for (const double value : resampled) {
        energy += static_cast<long double>(value) * value;
        peak = std::max(peak, std::fabs(static_cast<long double>(value)));
    }
    std::vector<std::int16_t> samples(resampled.size());
    if (peak == 0) {
        return samples;
    }
    const long double rms = std::sqrt(energy / resampled.size());
    const long double gain = std::min(amplitude / std::sqrt(2.0L) / rms, kLargestSample / peak);
    std::transform(resampled.begin(), resampled.end(), samples.begin(), [gain](double value) {
        const long double scaled = std::clamp(value * gain, -kLargestSample, kLargestSample);
        return static_cast<std::int16_t>(std::lrint(scaled));
    });
    return samples;
}

}  // namespace tolvek::cli
