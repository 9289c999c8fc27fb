/*
 * Measures how much of a signal lies away from one frequency. EnergyAwayFrom pads the samples with
 * zeros, has Transform turn them into a spectrum in place, and sums the bins outside the band.
 */
#include "spectrum.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace tolvek::test {

namespace {

// Iterative radix-2 fast Fourier transform in place; values.size() is a power of two.
void Transform(std::vector<std::complex<double>>& values) {
    const std::size_t size = values.size();
    // Sorts the values into bit-reversed order, which the in-place passes below need; j counts
    // with its carry running downwards. For size 8, index 1 swaps with 4 and 3 with 6, and i < j
    // swaps each pair once.
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    // Each pass joins neighbouring transforms of half the length into one of full length.
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        for (std::size_t start = 0; start < size; start += length) {
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> twiddle =
                    std::polar(1.0, angle * static_cast<double>(k));
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * twiddle;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
            }
        }
    }
}

}  // namespace

double EnergyAwayFrom(const std::vector<std::int16_t>& samples, double rate, double frequency,
                      double distance) {
    std::size_t size = 1;
    // 1000 samples are padded to 1024; an empty input keeps size 1 and gives energy 0.
    while (size < samples.size()) {
        size <<= 1;
    }
    std::vector<std::complex<double>> values(size);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        values[i] = samples[i];
    }
    Transform(values);
    // A real signal: the bins up to half the rate hold all of its energy, once.
    double energy = 0.0;
    for (std::size_t bin = 0; bin <= size / 2; ++bin) {
        const double bin_frequency = static_cast<double>(bin) * rate / static_cast<double>(size);
        if (std::fabs(bin_frequency - frequency) > distance) {
            // The squares are not divided by the size, so only results from transforms of equal
            // size compare directly.
            energy += std::norm(values[bin]);
        }
    }
    return energy;
}

}  // namespace tolvek::test
