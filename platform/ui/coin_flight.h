#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace Platform {

class Text;
class Transform;
class World;

// How a flight of coins looks and moves.
struct CoinFlight {
    std::string sprite = "coin_particle";
    int coins = 10;
    glm::vec2 size{64.f, 64.f};
    // Seconds from one coin's departure to its landing.
    float flightTime = 0.7f;
    // Seconds between two coins' departures.
    float stagger = 0.06f;
    // How far the curve bows out to one side, as a share of the distance flown.
    float bend = 0.3f;

    // Seconds from the launch to the first landing, and to the last.
    float FirstLanding() const { return flightTime; }
    float LastLanding() const;
};

// Sends coins from `from` to `to` (world positions) as sprites under
// `layer`, each along its own curve bowed towards the layer's middle,
// turning as it flies;
// `onLand(landed, count)` hears each landing, 1 to count, and the coin is
// gone as it lands. The coins are held by their own objects and the tweens
// by those: a layer destroyed mid-flight takes the coins with it, and
// nobody hears of their landings.
void FlyCoins(World& world, Transform& layer, glm::vec2 from, glm::vec2 to, const CoinFlight& look,
              std::function<void(int landed, int count)> onLand = {});

// The same, to the read-out `readout`, which shows `before` until the first
// coin lands and then counts up as they land, the last on `after`; a
// read-out set meanwhile by anyone else is theirs from then on. `format`
// writes a figure as the read-out shows it (GroupedNumber without one).
void FlyCoinsToText(World& world, Transform& layer, glm::vec2 from, Text& readout, long long before, long long after,
                    const CoinFlight& look, std::function<std::string(long long)> format = {});

// The value a read-out shows after `landed` of `count` coins of a flight
// that takes it from `before` to `after`: each coin brings its share, the
// last lands on `after`.
long long CountAfterLanding(long long before, long long after, int landed, int count);

}  // namespace Platform
