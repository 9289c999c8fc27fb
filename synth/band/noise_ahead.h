#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "synth/band/band_signals.h"
#include "synth/band/signals_ahead.h"
#include "synth/random/gaussian_noise.h"

namespace tolvek {

// White Gaussian noise of an RMS, as a signal to be made ahead.
class WhiteNoise final : public BandSignals {
public:
    WhiteNoise(std::uint64_t seed, double rms) : noise_(seed), rms_(rms) {}

    void AddTo(std::span<double> values) override {
        drawn_.resize(values.size());
        noise_.Fill(drawn_, rms_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] += drawn_[i];
        }
    }
    void WriteTo(std::span<double> values) override { noise_.Fill(values, rms_); }
    // Gaussian noise has no bound.
    double Peak() const override { return std::numeric_limits<double>::infinity(); }

private:
    GaussianNoise noise_;
    double rms_;
    std::vector<double> drawn_;
};

// The band's white noise made ahead by two generators of their own seeds, each on a thread of
// its own, taking turns a chunk (SignalsAhead::kChunkSamples) each: the costliest of the band's
// signals, and one whose draws follow one another within a generator. Read as SignalsAhead
// is, with its chunks' ends at the same samples.
class NoiseAhead {
public:
    NoiseAhead(std::uint64_t seed, double rms);

    // The next values, at least one and at most most (above 0), up to the end of their chunk;
    // valid until Drop.
    std::span<const double> Peek(std::size_t most);
    // Moves on past the first count values of the last Peek.
    void Drop(std::size_t count) noexcept;

private:
    SignalsAhead& Current() noexcept;

    std::array<WhiteNoise, 2> generators_;
    std::array<std::optional<SignalsAhead>, 2> ahead_;
    std::int64_t read_ = 0;
};

}  // namespace tolvek
