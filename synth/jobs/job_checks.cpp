/*
 * Checks a job's settings before its output is begun, throwing at the first that fails; the sine
 * check also returns the number of samples to write.
 */
#include "synth/jobs/job_checks.h"

#include <string>

#include "synth/settings/errors.h"
#include "wave/wave_writer.h"

namespace tolvek {

namespace {

void CheckRateNotNegative(const GeneratorSettings& settings) {
    if (settings.SampleRate < 0) {
        throw JobRefusedError(FailureCode::kNegativeRate, {std::to_string(settings.SampleRate)});
    }
}

}  // namespace

void CheckMorseSettings(const GeneratorSettings& settings) {
    CheckRateNotNegative(settings);
    // The limit itself passes, as 6 * 357913941 = 2147483646 still fits 32 bits; so does a rate of
    // 0.
    if (settings.SampleRate > kMaxMorseSampleRate) {
        throw JobRefusedError(FailureCode::kRateTooHigh, {std::to_string(settings.SampleRate),
                                                          std::to_string(kMaxMorseSampleRate)});
    }
    if (settings.Tempo <= 0) {
        throw JobRefusedError(FailureCode::kTempoNotPositive, {std::to_string(settings.Tempo)});
    }
}

std::int64_t CheckedSineSampleCount(const GeneratorSettings& settings) {
    CheckRateNotNegative(settings);
    if (settings.SineSeconds < 0) {
        throw JobRefusedError(FailureCode::kNegativeSineLength,
                              {std::to_string(settings.SineSeconds)});
    }
    // Widened before multiplying: two factors of at most 2^31 - 1 stay below 2^62, so the limit is
    // compared with the true count.
    const std::int64_t count = std::int64_t{settings.SineSeconds} * settings.SampleRate;
    if (count > kMaxSampleCount) {
        throw WaveTooLargeError();
    }
    return count;
}

}  // namespace tolvek
