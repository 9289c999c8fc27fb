#include "synth/jobs/job_checks.h"

#include <string>

#include "synth/settings/errors.h"
#include "wave/wave_writer.h"

namespace tolvek {

namespace {

void CheckRateNotNegative(const GeneratorSettings& settings) {
    if (settings.SampleRate < 0) {
        throw JobRefusedError(NegativeRateMessage(settings.SampleRate));
    }
}

}  // namespace

void CheckMorseSettings(const GeneratorSettings& settings) {
    CheckRateNotNegative(settings);
    if (settings.SampleRate > kMaxMorseSampleRate) {
        throw JobRefusedError("Die Abtastrate " + std::to_string(settings.SampleRate) +
                              " ist zu groß (höchstens " + std::to_string(kMaxMorseSampleRate) +
                              ")");
    }
    if (settings.Tempo <= 0) {
        throw JobRefusedError("Das Tempo " + std::to_string(settings.Tempo) +
                              " ist ungültig, es muss größer als 0 sein");
    }
}

std::int64_t CheckedSineSampleCount(const GeneratorSettings& settings) {
    CheckRateNotNegative(settings);
    if (settings.SineSeconds < 0) {
        throw JobRefusedError("Die Sinuslänge " + std::to_string(settings.SineSeconds) +
                              " ist negativ");
    }
    const std::int64_t count = std::int64_t{settings.SineSeconds} * settings.SampleRate;
    if (count > kMaxSampleCount) {
        throw WaveTooLargeError();
    }
    return count;
}

}  // namespace tolvek
