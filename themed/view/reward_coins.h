#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/coin_flight.h"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

// When the balance read-out counts a reward's coins: from `delay` seconds
// on, as the first coin lands, over `duration`, as the rest do.
struct RewardCount {
    float delay = 0.f;
    float duration = 0.f;
};

// The coins of a reward or a purchase: more of them for more coins.
Platform::CoinFlight RewardCoins(int amount);

// Sends the coins of `amount` from `from` (world position) to the read-out
// `balance`, under `layer`.
RewardCount FlyRewardCoins(Platform::World& world, Platform::Transform& layer, glm::vec2 from,
                           const Platform::Transform& balance, int amount);

}  // namespace Corvala::Slot
