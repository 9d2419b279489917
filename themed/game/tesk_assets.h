#pragma once

#include <glm/vec2.hpp>

#include "themed/game/tesk.h"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

// Where the scene wants the assets that sit somewhere: the coins that fly
// off a paid stake, and the middle of the reels for the free-spin rain.
struct TeskAssetPlaces {
    glm::vec2 payCoins{465.f, 100.f};
    glm::vec2 machineCentre{900.f, 600.f};
};

// The theme's sounds (one source each, the music looping in the "BGM"
// group), particles and popup templates, under one "Assets" object of
// `canvas`. Several machines on one screen may share them.
Tesk::Assets BuildTeskAssets(Platform::World& world, Platform::Transform& canvas, const TeskAssetPlaces& places = {});

}  // namespace Corvala::Slot
