#include "cli/speech/speech_level.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "cli/speech/resampler_samples.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr long double kLargestSample = 32767.0L;

std::vector<double> Resampled(std::span<const std::int16_t> speech, std::int32_t from_rate,
                              std::int32_t to_rate) {
    const auto count = static_cast<std::size_t>(
        std::ceil(static_cast<long double>(speech.size()) * to_rate / from_rate));
    std::vector<double> out(count + 1);
    const ResamplerSamples samples = Int16InDoublesOut();
    soxr_error_t error = nullptr;
    // A resampler made without further choices is of high quality and runs on one thread:
    // the samples never depend on how work was shared.
    const std::unique_ptr<std::remove_pointer_t<soxr_t>, decltype(&soxr_delete)> resampler(
        soxr_create(from_rate, to_rate, 1, &error, &samples, nullptr, nullptr), &soxr_delete);
    if (error != nullptr) {
        throw JobRefusedError(error);
    }
    // The length inverted: the whole speech and the end of the input in one call, as
    // libsoxr's own one-shot resampling hands them over.
    std::size_t done = 0;
    error = soxr_process(resampler.get(), speech.data(), ~speech.size(), nullptr, out.data(),
                         out.size(), &done);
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
