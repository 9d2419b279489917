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
    std::uint64_t NextU64();
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(NextU64() >> 32); }

    // Uniform in 0 .. bound - 1 (Lemire's multiply-and-reject); 0 when bound is 0.
    std::uint64_t Below(std::uint64_t bound);
    // Uniform in minInclusive .. maxExclusive - 1; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in minInclusive .. maxInclusive, both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in 0 .. 1, both ends included.
    float Value();
    // Uniform in [0, 1).
    double NextDouble();

private:
    std::uint64_t s_[4];
};

}  // namespace Platform
