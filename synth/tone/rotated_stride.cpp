#include "synth/tone/rotated_stride.h"

#include <cmath>

#include "synth/tone/sector_sine.h"

namespace tolvek {

namespace {

// A quarter turn in phase units: sin(p + a quarter) is cos p.
constexpr std::uint64_t kQuarterTurn = std::uint64_t{1} << 62;

// Value's sum for each sample, without branches, so that it becomes vector code; once more
// for processors with AVX2 (no fused products: every value is the same double either way).
[[gnu::target_clones("avx2", "default")]] bool RoundRotated(const double* __restrict sines,
                                                            const double* __restrict cosines,
                                                            RotatedStride::Rotation rotation,
                                                            std::span<std::int16_t> samples,
                                                            double largest_offset) {
    // As wide as a double, so that vector code keeps it lane by lane.
    std::uint64_t near_a_half = 0;
    std::int16_t* __restrict const out = samples.data();
    const std::size_t count = samples.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double value = sines[i] * rotation.cosine + cosines[i] * rotation.sine;
        const double nearest = fast_tone_detail::RoundToInteger(value);
        near_a_half |= static_cast<std::uint64_t>(std::fabs(value - nearest) > largest_offset);
        out[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(nearest));
    }
    return near_a_half != 0;
}

}  // namespace

void RotatedStride::Make(const PhaseStep& step) {
    const double* const sector_sines = fast_tone_detail::SectorSines().data();
    for (std::size_t i = 0; i < kLength; ++i) {
        const std::uint64_t phase = step.PhaseAt(static_cast<std::int64_t>(i));
        sines_[i] = fast_tone_detail::SinOfPhase(sector_sines, phase);
        cosines_[i] = fast_tone_detail::SinOfPhase(sector_sines, phase + kQuarterTurn);
    }
}

RotatedStride::Rotation RotatedStride::RotationTo(std::uint64_t first_phase,
                                                  double amplitude) const {
    const double* const sector_sines = fast_tone_detail::SectorSines().data();
    return {fast_tone_detail::SinOfPhase(sector_sines, first_phase + kQuarterTurn) * amplitude,
            fast_tone_detail::SinOfPhase(sector_sines, first_phase) * amplitude};
}

bool RotatedStride::Fill(const Rotation& rotation, std::span<std::int16_t> samples,
                         double largest_offset) const {
    return RoundRotated(sines_.data(), cosines_.data(), rotation, samples, largest_offset);
}

}  // namespace tolvek
