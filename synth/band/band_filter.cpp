#include "synth/band/band_filter.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tolvek {

namespace {

using Complex = std::complex<long double>;

constexpr long double kPi = std::numbers::pi_v<long double>;

// The response of one section at the point z of the unit circle.
Complex SectionResponse(long double gain, long double a1, long double a2, Complex z) {
    const Complex inverse = 1.0L / z;
    return gain * (1.0L - inverse * inverse) / (1.0L + a1 * inverse + a2 * inverse * inverse);
}

// The frequency in Hz that the bilinear transform takes the analog frequency omega to.
long double Unwarped(std::int32_t sample_rate, long double omega) {
    return sample_rate / kPi * std::atan(omega / (2.0L * sample_rate));
}

// The -3 dB points of an analog band of this center and width, symmetric about the center on
// the analog scale as every Butterworth band-pass is (its edges multiply to the center's
// square), once transformed.
BandEdges TransformedEdges(std::int32_t sample_rate, long double center, long double width) {
    const long double root = std::sqrt(width * width / 4.0L + center * center);
    return {Unwarped(sample_rate, root - width / 2.0L), Unwarped(sample_rate, root + width / 2.0L)};
}

// The analog width whose band spans hz between its -3 dB points once transformed; by
// bisection, since the span grows with the width.
long double AnalogWidth(std::int32_t sample_rate, long double center, long double hz) {
    const auto span = [&](long double width) {
        const BandEdges edges = TransformedEdges(sample_rate, center, width);
        return edges.high_hz - edges.low_hz;
    };
    long double low = 0;
    long double high = 1;
    while (span(high) < hz) {
        high *= 2;
    }
    constexpr int kHalvings = 128;
    for (int i = 0; i < kHalvings; ++i) {
        const long double middle = (low + high) / 2.0L;
        (span(middle) < hz ? low : high) = middle;
    }
    return (low + high) / 2.0L;
}

}  // namespace

BandFilter::BandFilter(std::int32_t sample_rate, long double center_hz, long double bandwidth_hz)
    : sample_rate_(sample_rate) {
    const long double k = 2.0L * sample_rate;
    const long double center = k * std::tan(kPi * center_hz / sample_rate);
    const long double width = AnalogWidth(sample_rate, center, bandwidth_hz);
    edges_ = TransformedEdges(sample_rate, center, width);
    // The prototype's pole exp(j 3π/4) of the second-order Butterworth low-pass, moved to the
    // band by s -> (s² + center²) / (width s); each of its two images and their conjugates
    // make one section, with its zeros at z = 1 and z = -1.
    const Complex prototype = std::polar(1.0L, 3.0L * kPi / 4.0L);
    const Complex half = prototype * width / 2.0L;
    const Complex root = std::sqrt(half * half - center * center);
    const std::array<Complex, 2> poles = {half + root, half - root};
    const Complex at_center = std::polar(1.0L, 2.0L * kPi * center_hz / sample_rate);
    for (std::size_t i = 0; i < poles.size(); ++i) {
        const Complex z = (k + poles[i]) / (k - poles[i]);
        Shape& shape = sections_[i].shape;
        shape.a1 = -2.0L * z.real();
        shape.a2 = std::norm(z);
        shape.gain = 1.0L / std::abs(SectionResponse(1.0L, shape.a1, shape.a2, at_center));
    }
}

bool BandFilter::Fits(std::int32_t sample_rate, long double center_hz, long double bandwidth_hz) {
    // The transformed span of a band grows towards half the rate as its analog width grows,
    // and the center's tangent is finite only below half the rate.
    const long double half_rate = sample_rate / 2.0L;
    return 0 < center_hz && center_hz < half_rate && 0 < bandwidth_hz && bandwidth_hz < half_rate;
}

long double BandFilter::Step(long double x) {
    for (Section& s : sections_) {
        // Transposed direct form II of gain * (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2).
        const long double in = s.shape.gain * x;
        const long double y = in + s.z1;
        s.z1 = -s.shape.a1 * y + s.z2;
        s.z2 = -in - s.shape.a2 * y;
        x = y;
    }
    return x;
}

long double BandFilter::GainAt(long double hz) const {
    const Complex z = std::polar(1.0L, 2.0L * kPi * hz / sample_rate_);
    long double gain = 1;
    for (const Section& s : sections_) {
        gain *= std::abs(SectionResponse(s.shape.gain, s.shape.a1, s.shape.a2, z));
    }
    return gain;
}

ImpulseNorms NormsOf(BandFilter filter) {
    // The response decays geometrically; past this share of the sums the rest cannot change them.
    constexpr long double kNegligible = 1e-24L;
    constexpr std::int64_t kMostSamples = std::int64_t{1} << 26;
    constexpr std::int64_t kQuietRun = 4096;
    ImpulseNorms norms;
    std::int64_t quiet = 0;
    for (std::int64_t n = 0; n < kMostSamples && quiet < kQuietRun; ++n) {
        const long double h = filter.Step(n == 0 ? 1.0L : 0.0L);
        norms.l1 += std::fabs(h);
        norms.energy += h * h;
        quiet = std::fabs(h) < kNegligible * norms.l1 ? quiet + 1 : 0;
    }
    return norms;
}

}  // namespace tolvek
