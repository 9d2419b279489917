#pragma once

#include <cstdint>

namespace Platform {

// xoshiro256** seeded through splitmix64. Every range is reduced without
// modulo bias and without std:: distributions, so one seed gives the same
// numbers on every platform and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    // A seed from the operating system's entropy source.
    static std::uint64_t EntropySeed();

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64() {
        const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = RotateLeft(s_[3], 45);
        return result;
    }
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }

    // Uniform in 0 .. bound - 1 (Lemire's multiply-and-reject); 0 when bound is 0.
    // Inline: simulators draw several per spin.
    std::uint64_t Below(std::uint64_t bound) {
        if (bound == 0) return 0;
        Wide m = static_cast<Wide>(NextU64()) * bound;
        auto low = static_cast<std::uint64_t>(m);
        if (low < bound) {
            const std::uint64_t threshold = -bound % bound;
            while (low < threshold) {
                m = static_cast<Wide>(NextU64()) * bound;
                low = static_cast<std::uint64_t>(m);
            }
        }
        return static_cast<std::uint64_t>(m >> 64);
    }
    // Uniform in minInclusive .. maxExclusive - 1; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in minInclusive .. maxInclusive, both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in 0 .. 1, both ends included.
    float Value();
    // Uniform in [0, 1).
    double NextDouble();

private:
    __extension__ typedef unsigned __int128 Wide;
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t s_[4];
};

}  // namespace Platform
