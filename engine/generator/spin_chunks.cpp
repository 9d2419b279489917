#include "engine/generator/spin_chunks.h"

namespace RavvelFramework::SpinChunks {

std::uint64_t Seed(std::uint64_t seed, std::uint64_t chunk) {
    // splitmix64 of the mixed pair: neighbouring chunks get unrelated streams.
    std::uint64_t x = (seed ^ (chunk * 0x9E3779B97F4A7C15ull)) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace RavvelFramework::SpinChunks
