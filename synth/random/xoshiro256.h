#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace tolvek {

// Blackman and Vigna's xoshiro256++: 64 random bits a draw from 256 bits of state, in a few
// integer operations, with a period of 2^256 - 1. Only integer arithmetic, so a state gives
// the same sequence on every machine.
class Xoshiro256 {
public:
    // The state its authors advise for a 64-bit seed: four draws of SplitMix64 from it, never
    // all zero, and different for every seed.
    explicit Xoshiro256(std::uint64_t seed) : Xoshiro256(StateFrom(seed)) {}

    // A state not all zero.
    explicit Xoshiro256(const std::array<std::uint64_t, 4>& state) : s_(state) {}

    std::uint64_t operator()() noexcept {
        const std::uint64_t result = std::rotl(s_[0] + s_[3], 23) + s_[0];
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }

private:
    static std::array<std::uint64_t, 4> StateFrom(std::uint64_t seed) noexcept {
        std::array<std::uint64_t, 4> state{};
        for (std::uint64_t& word : state) {
            seed += 0x9e3779b97f4a7c15;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
            z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
            word = z ^ (z >> 31);
        }
        return state;
    }

    std::array<std::uint64_t, 4> s_;
};

}  // namespace tolvek
