#pragma once

#include <array>
#include <cstdint>

namespace tolvek {

// The frequencies where a band-pass filter's gain is -3 dB, below and above its center.
struct BandEdges {
    long double low_hz = 0;
    long double high_hz = 0;
};

// A receiver's filter: a fourth-order Butterworth band-pass of two second-order sections,
// made by the bilinear transform, prewarped so that its gain is exactly 1 at the center and
// its -3 dB points lie bandwidth apart (the upper one farther from the center than the lower,
// as with every such filter). Computed in extended precision. Needs a center and a width that
// Fits the rate.
class BandFilter {
public:
    // One second-order section: gain * (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2).
    struct Shape {
        long double gain = 1;
        long double a1 = 0;
        long double a2 = 0;
    };

    BandFilter(std::int32_t sample_rate, long double center_hz, long double bandwidth_hz);

    // Whether such a filter can be made: its center and its width above 0 Hz and below half
    // the rate. The bilinear transform then keeps both edges inside that range however near
    // the center lies to either end.
    static bool Fits(std::int32_t sample_rate, long double center_hz, long double bandwidth_hz);

    // The -3 dB points as the filter was designed, bandwidth apart.
    BandEdges Edges() const noexcept { return edges_; }

    long double Step(long double x);

    // The two sections' coefficients, in the order they are applied.
    std::array<Shape, 2> Shapes() const noexcept {
        return {sections_[0].shape, sections_[1].shape};
    }

    // The magnitude of the response at a frequency.
    long double GainAt(long double hz) const;

private:
    struct Section {
        Shape shape;
        long double z1 = 0;
        long double z2 = 0;
    };

    std::int32_t sample_rate_;
    BandEdges edges_;
    std::array<Section, 2> sections_;
};

// What the filter's impulse response sums to: the sum of its magnitudes bounds the gain for
// any input (|y| <= l1 * max |x|); the sum of its squares is the share of white noise's power
// that passes.
struct ImpulseNorms {
    long double l1 = 0;
    long double energy = 0;
};

ImpulseNorms NormsOf(BandFilter filter);

}  // namespace tolvek
