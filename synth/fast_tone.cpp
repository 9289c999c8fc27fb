/*
 * Fills blocks with 16-bit sine samples from an integer phase, sparing most of them an
 * extended-precision sine. FillSteady reads the settings once a block and has TakeStep derive the
 * phase step and the range of k it serves when they differ from the remembered ones. Samples
 * within the range take their sine through the shared sector table; those outside go to
 * ExactSample, which asks ToneValue.
 */
#include "synth/fast_tone.h"

#include <cmath>
#include <limits>

#include "synth/errors.h"
#include "synth/tone.h"

namespace tolvek {

namespace fast_tone_detail {

const std::array<double, kSectors>& SectorSines() {
    // Built on the first call and kept until the program ends, so the pointer that each FastTone
    // holds stays valid.
    static const std::array<double, kSectors> sines = [] {
        std::array<double, kSectors> table{};
        for (std::size_t j = 0; j < kSectors; ++j) {
            const long double x = static_cast<long double>(j) * (kTwoPi / kSectors);
            table[j] = static_cast<double>(std::sin(x));
        }
        return table;
    }();
    return sines;
}

}  // namespace fast_tone_detail

FastTone::FastTone(const GeneratorSettings& settings)
    : settings_(settings), sines_(fast_tone_detail::SectorSines().data()) {}

void FastTone::TakeStep(std::int32_t pitch, std::int32_t rate, std::int32_t amplitude) {
    largest_fast_k_ = 0;
    if (rate == 0) {
        // Remembered, so that every sample at this rate goes to ToneValue, which fails too.
        pitch_ = pitch;
        rate_ = rate;
        amplitude_ = amplitude;
        throw DivisionByZeroError();
    }
    const long double a = static_cast<long double>(pitch) * kTwoPi;
    const long double step = a / static_cast<long double>(rate);
    const long double turns = step * fast_tone_detail::kTurnsPerRadian;
    // Phase counts in 2^-64 of a turn, so multiplying by k drops whole turns by wrapping: pitch
    // 800 at rate 8000 steps 0.1 turn, and k = 12 lands at 0.2. Subtracting the floor makes a step
    // of -0.1 into 0.9, the same angle.
    const long double fraction = std::ldexp(turns - std::floor(turns), 64);
    const long double units = std::nearbyint(fraction);
    // A fraction that rounds up to a whole turn is no step at all.
    turn_step_ = units >= 0x1p64L ? 0 : static_cast<std::uint64_t>(units);
    constexpr long double kLargestK = kLargestFastK;
    // A step of 0 cannot be divided by; its phase never moves, so k gets the full range.
    const long double largest_k =
        step == 0.0L ? kLargestK : std::fmin(kLargestFastArgument / std::fabs(step), kLargestK);
    const bool fast_amplitude =
        amplitude <= kLargestFastAmplitude && amplitude >= -kLargestFastAmplitude;
    largest_fast_k_ = fast_amplitude ? static_cast<std::int32_t>(largest_k) : 0;
    pitch_ = pitch;
    rate_ = rate;
    amplitude_ = amplitude;
}

void FastTone::FillSteady(std::span<std::int16_t> samples, std::int64_t first_k) {
    if (samples.empty()) {
        return;
    }
    const std::int32_t pitch = settings_.Pitch;
    const std::int32_t rate = settings_.SampleRate;
    const std::int32_t amplitude = settings_.Amplitude;
    if (pitch != pitch_ || rate != rate_ || amplitude != amplitude_) {
        TakeStep(pitch, rate, amplitude);
    }
    // Held in registers across the loop, which calls nothing on the fast path.
    const double* const sines = sines_;
    const std::uint64_t turn_step = turn_step_;
    const double scale = static_cast<double>(amplitude);
    const std::int64_t largest = largest_fast_k_;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Summed in 64 bits, but k must fit 32 bits: both sample functions take it narrowed.
        const std::int64_t k = first_k + static_cast<std::int64_t>(i);
        std::int32_t sample;
        if (k > largest || k < -largest) {
            sample = ExactSample(static_cast<std::int32_t>(k));
        } else {
            const std::uint64_t phase = static_cast<std::uint64_t>(k) * turn_step;
            const double value = fast_tone_detail::SinOfPhase(sines, phase) * scale;
            sample = GuardedSample(static_cast<std::int32_t>(k), value);
        }
        samples[i] = static_cast<std::int16_t>(sample);
    }
}

std::int32_t FastTone::ExactSample(std::int32_t k) {
    ++fallback_count_;
    return SampleWord(ToneValue(settings_, k));
}

}  // namespace tolvek
