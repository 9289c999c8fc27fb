#pragma once

#include <cstdint>
#include <random>

namespace tolvek {

// White noise of variance 1 by the Box-Muller transform over std::mt19937_64, whose sequence the
// C++ standard fixes: a seed gives the same noise with every standard library.
class GaussianNoise {
public:
    explicit GaussianNoise(std::uint64_t seed) : engine_(seed) {}

    double Next();

private:
    // A uniform value in (0, 1) from the top 53 bits of a draw; never 0, so its log is finite.
    double Uniform();

    std::mt19937_64 engine_;
    double spare_ = 0;
    bool has_spare_ = false;
};

}  // namespace tolvek
