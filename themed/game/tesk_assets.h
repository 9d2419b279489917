#pragma once

#include <glm/vec2.hpp>

#include "platform/particles/particle_settings.h"
#include "themed/game/tesk.h"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

// Where the scene wants the assets that sit somewhere: the coins that fly
// off a paid stake, and the middle of the reels for the free-spin rain.
// The particles of the theme's effects, as BuildTeskAssets sets them up.
Platform::ParticleSettings WinGlows();       // gold glows burst over a winning cell
Platform::ParticleSettings WinSparkles();    // white sparkles over the glows
Platform::ParticleSettings PayCoins();       // coins tossed off a paid stake
Platform::ParticleSettings FreeSpinStars();  // stars drifting down while free spins last

struct TeskAssetPlaces {
    glm::vec2 payCoins{465.f, 100.f};
    glm::vec2 machineCentre{900.f, 600.f};
};

// The theme's sounds (one source each, the music looping in the "BGM"
// group), particles and popup templates, under one "Assets" object of
// `canvas`. Several machines on one screen may share them.
Tesk::Assets BuildTeskAssets(Platform::World& world, Platform::Transform& canvas, const TeskAssetPlaces& places = {});

}  // namespace Corvala::Slot
