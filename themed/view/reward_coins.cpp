/*
 * Sizes a flight of coins to the amount, sends it to the balance read-out and returns the time
 * window in which the coins land, so the caller can count in step.
 */
#include "themed/view/reward_coins.h"

#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"

namespace Corvala::Slot {

Platform::CoinFlight RewardCoins(int amount) {
    Platform::CoinFlight look;
    // 99 gives 8 coins, 100 gives 12 and 1000 gives 16.
    look.coins = amount >= 1000 ? 16 : amount >= 100 ? 12 : 8;
    look.size = {72.f, 72.f};
    look.flightTime = 0.8f;
    look.stagger = 0.06f;
    return look;
}

RewardCount FlyRewardCoins(Platform::World& world, Platform::Transform& layer, glm::vec2 from,
                           const Platform::Transform& balance, int amount) {
    const Platform::CoinFlight look = RewardCoins(amount);
    Platform::FlyCoins(world, layer, from, Platform::WorldRect(balance).center(), look);
    return {look.FirstLanding(), look.LastLanding() - look.FirstLanding()};
}

}  // namespace Corvala::Slot
