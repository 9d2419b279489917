#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// Bounds of several draws, grouped once into runs whose product fits in 64
// bits: each run is drawn from one word (Random::BelowEach).
struct BoundBatches {
    struct Batch {
        std::size_t first = 0, count = 0;
        std::uint64_t product = 1;
    };
    explicit BoundBatches(std::vector<std::uint64_t> bounds);

    std::vector<std::uint64_t> bounds;
    std::vector<Batch> batches;
};

// One step of splitmix64: advances `state` and returns a well-mixed word.
// Seeds generators and derives unrelated seeds from related ones.
std::uint64_t SplitMix64(std::uint64_t& state);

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
    // out[i] uniform in 0 .. bounds[i] - 1 for every bound; 0 for a zero bound.
    // A batch takes the high half of one multiply per bound, passing the low
    // half on, with one rejection test on what is left (batched
    // multiply-and-reject): five reel stops cost one word instead of five.
    // A single nonzero bound gives Below's number.
    template <class Int>
    void BelowEach(const BoundBatches& draws, Int* out) {
        for (const BoundBatches::Batch& batch : draws.batches) {
            const std::uint64_t* bounds = draws.bounds.data() + batch.first;
            for (std::uint64_t threshold = 0;;) {
                std::uint64_t low = NextU64();
                for (std::size_t i = 0; i < batch.count; ++i) {
                    const Wide m = static_cast<Wide>(low) * bounds[i];
                    out[batch.first + i] = static_cast<Int>(m >> 64);
                    if (bounds[i] != 0) low = static_cast<std::uint64_t>(m);
                }
                if (low >= batch.product) break;
                // Rare: what is left may lie in the part of the word that would bias the draws.
                if (threshold == 0) threshold = -batch.product % batch.product;
                if (low >= threshold) break;
            }
        }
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
