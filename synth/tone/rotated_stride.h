#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "synth/tone/phase_step.h"

namespace tolvek {

// The sines of a run of kLength samples from a table of the sines and cosines of the
// phases 0 to kLength - 1 steps on and one rotation by the run's first phase q:
// sin(p + q) = sin p cos q + cos p sin q. Two products and a sum a sample, whatever the
// tone's period, in place of a table sine and a 128-bit product.
class RotatedStride {
public:
    static constexpr std::size_t kLength = 1024;

    // Amplitude times the cosine and sine of a run's first phase.
    struct Rotation {
        double cosine;
        double sine;
    };

    // The table for the phase step of a tone.
    void Make(const PhaseStep& step);

    Rotation RotationTo(std::uint64_t first_phase, double amplitude) const;

    // The value of the run's sample i (below kLength): amplitude * sin(first phase + phase i).
    [[gnu::always_inline]] double Value(const Rotation& rotation, std::size_t i) const {
        return sines_[i] * rotation.cosine + cosines_[i] * rotation.sine;
    }

    // Each Value of the run rounded to an integer, half to even, into samples (at most
    // kLength of them); true when a value lay farther than largest_offset from its integer,
    // so that the caller decides those samples again.
    bool Fill(const Rotation& rotation, std::span<std::int16_t> samples,
              double largest_offset) const;

private:
    std::array<double, kLength> sines_;
    std::array<double, kLength> cosines_;
};

}  // namespace tolvek
