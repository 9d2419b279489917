/*
 * Supplies the seeding, batching and range reduction around the generator. Seeding fills the state
 * from successive splitmix64 steps, and the integer and float ranges both draw through Below, so a
 * seed fixes their results.
 */
#include "platform/core/random.h"

#include <chrono>
#include <fstream>
#include <utility>

namespace Platform {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Random::EntropySeed() {
    std::uint64_t seed = 0;
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    if (urandom.read(reinterpret_cast<char*>(&seed), sizeof seed)) return seed;
    // No entropy device: the clock is the best we have.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

BoundBatches::BoundBatches(std::vector<std::uint64_t> all) : bounds(std::move(all)) {
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        std::uint64_t wider = 0;
        // A zero bound draws nothing and joins any batch.
        const bool fits =
            !batches.empty() && (bounds[i] == 0 || !__builtin_mul_overflow(batches.back().product, bounds[i], &wider));
        // Bounds of 2^40, 2^20 and 2^10 make two batches: the first two multiply to 2^60, and the
        // third would overflow.
        if (!fits) {
            batches.push_back(Batch{i, 0, 1});
            wider = bounds[i] == 0 ? 1 : bounds[i];
        } else if (bounds[i] == 0) {
            // Multiplying by zero would wipe out the product that the rejection test relies on.
            wider = batches.back().product;
        }
        batches.back().product = wider;
        ++batches.back().count;
    }
}

void Random::Seed(std::uint64_t seed) {
    // Each call advances seed, and the mix is invertible, so the four words differ and the state
    // is never all zero.
    for (auto& word : s_) word = SplitMix64(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span of two ints can exceed an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    constexpr std::uint64_t steps = 1u << 24;  // float's mantissa resolution
    // Drawing from steps + 1 values is what makes exactly 1 reachable.
    return static_cast<float>(Below(steps + 1)) / static_cast<float>(steps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

double Random::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

}  // namespace Platform
