#pragma once

#include <algorithm>
#include <cstdint>

namespace RavvelFramework::SpinChunks {

// How a simulation cuts its spins, the same in every path and for any number
// of threads: chunk c plays kSpins spins (the last chunk the rest) from its
// own random stream, seeded by Seed(run seed, c), starting with nothing
// owed. When those are played it goes on playing the free spins and bonuses
// that its own spins awarded, up to kMaxOwedSpins more, and drops whatever
// is still owed after that. Every chunk therefore ends with its awards paid
// out, and the report counts the spins actually played.
inline constexpr int kSpins = 4096;
inline constexpr std::int64_t kMaxOwedSpins = std::int64_t{1} << 20;

std::uint64_t Seed(std::uint64_t seed, std::uint64_t chunk);

inline std::int64_t Count(std::int64_t spins) { return spins <= 0 ? 0 : (spins + kSpins - 1) / kSpins; }
inline int SpinsOf(std::int64_t spins, std::int64_t chunk) {
    return static_cast<int>(std::min<std::int64_t>(kSpins, spins - chunk * kSpins));
}

}  // namespace RavvelFramework::SpinChunks
