#include "engine/generator/spin_chunks.h"

#include "platform/core/random.h"

namespace RavvelFramework::SpinChunks {

std::uint64_t Seed(std::uint64_t seed, std::uint64_t chunk) {
    // splitmix64 of the mixed pair: neighbouring chunks get unrelated streams.
    std::uint64_t x = seed ^ (chunk * 0x9E3779B97F4A7C15ull);
    return Platform::SplitMix64(x);
}

}  // namespace RavvelFramework::SpinChunks
