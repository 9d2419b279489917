/*
 * Builds the theme's shared sounds, particle effects and popups in the scene and hands them back
 * as one Tesk::Assets. Four plain functions fill in particle settings, which BuildTeskAssets
 * passes to AddParticles to make the scene objects, while the audio sources sit together on one
 * holder object. The scene owns the sources and particle systems; the result has weak handles to
 * them and does not keep them alive.
 */
#include "themed/game/tesk_assets.h"

#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/particles/particle_graphic.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/view_parts.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::ParticleSettings;

// Music sits under the effects; so do a few effects heard every round. The rest play at full volume.
constexpr float kMusicVolume = 0.5f;
constexpr std::pair<TeskSound, float> kQuieter[] = {
    {TeskSound::Pay, 0.6f}, {TeskSound::Lose, 0.7f}, {TeskSound::ReelStop, 0.8f}};

}  // namespace

ParticleSettings WinGlows() {
    ParticleSettings s;
    // The system is moved from one winning cell to the next, and world space leaves glows already
    // in the air where they are. The cap of 600 is therefore shared by the cells whose glows are
    // alive together.
    s.space = Platform::ParticleSpace::World;
    s.maxParticles = 600;
    s.spread = 360.f;
    s.radius = 30.f;
    s.startLifetime = {0.8f, 1.3f};
    s.startSpeed = {150.f, 520.f};
    s.startSize = {30.f, 64.f};
    // Deep gold, so the glows show over the reels' pale backing too.
    s.startColor = {1.f, 0.58f, 0.05f, 1.f};
    s.startColorAlt = {1.f, 0.78f, 0.22f, 1.f};
    s.gravity = {0.f, -600.f};
    s.drag = 1.4f;
    s.sizeOverLife = {1.f, 0.5f};
    s.colorOverLifeEnd = {1.f, 0.85f, 0.6f, 0.f};
    return s;
}

ParticleSettings WinSparkles() {
    // Starts from the glows, so space, spread, radius, lifetime, speed and drag are shared: a
    // change to those in WinGlows changes the sparkles as well.
    ParticleSettings s = WinGlows();
    s.maxParticles = 400;
    s.startSize = {44.f, 90.f};
    s.startRotation = {0.f, 90.f};
    s.rotationSpeed = {-150.f, 150.f};
    s.startColor = {1.f, 0.86f, 0.36f, 1.f};
    s.startColorAlt = {1.f, 1.f, 1.f, 1.f};
    s.gravity = {0.f, -300.f};
    s.sizeOverLife = {1.f, 0.3f};
    s.colorOverLifeEnd = {1.f, 1.f, 1.f, 0.f};
    return s;
}

// A few coins tossed up off the balance, falling back as they fade.
ParticleSettings PayCoins() {
    ParticleSettings s;
    s.space = Platform::ParticleSpace::World;
    s.maxParticles = 60;
    s.direction = 90.f;
    s.spread = 70.f;
    s.radius = 20.f;
    s.startLifetime = {0.7f, 1.f};
    // Drag aside, a coin thrown straight up at 560 against a gravity of 1400 turns after 560 /
    // 1400 = 0.4 seconds, about 112 units up. Even the shortest life, 0.7 seconds, thus shows it
    // falling.
    s.startSpeed = {380.f, 560.f};
    s.startSize = {44.f, 56.f};
    s.startRotation = {-30.f, 30.f};
    s.rotationSpeed = {-360.f, 360.f};
    s.gravity = {0.f, -1400.f};
    s.colorOverLifeEnd = {1.f, 1.f, 1.f, 0.f};
    return s;
}

// Stars drifting down over the reels while free spins last.
ParticleSettings FreeSpinStars() {
    ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 14.f;
    // Room to spare: 14 stars a second living at most 2.6 seconds make about 36 at once, so the
    // cap does not thin the rain.
    s.maxParticles = 120;
    s.direction = -90.f;
    s.spread = 30.f;
    s.radius = 620.f;
    s.startLifetime = {1.6f, 2.6f};
    s.startSpeed = {40.f, 120.f};
    s.startSize = {26.f, 54.f};
    s.rotationSpeed = {-90.f, 90.f};
    s.startColor = {1.f, 0.9f, 0.45f, 1.f};
    s.startColorAlt = {0.75f, 0.95f, 1.f, 1.f};
    s.sizeOverLife = {1.f, 0.4f};
    s.colorOverLifeEnd = {1.f, 1.f, 1.f, 0.f};
    return s;
}

namespace {

Platform::ParticleSystem& AddParticles(Platform::World& world, Platform::Transform& parent, const char* name,
                                       glm::vec2 at, const char* sprite, const ParticleSettings& settings) {
    Platform::SceneObject& object = Place(world, name, parent, at, {0.f, 0.f});
    Platform::ParticleSystem& system = *object.AddComponent<Platform::ParticleSystem>();
    system.settings = settings;
    object.AddComponent<Platform::ParticleGraphic>()->sprite = sprite;
    return system;
}

}  // namespace

Tesk::Assets BuildTeskAssets(Platform::World& world, Platform::Transform& canvas, const TeskAssetPlaces& places) {
    Tesk::Assets assets;
    // As large as the canvas design and centred on it, so the positions in places mean the same
    // inside the holder as on the canvas.
    Platform::SceneObject& holder =
        Place(world, "Assets", canvas, Platform::CanvasView::kDesign * 0.5f, Platform::CanvasView::kDesign);
    for (TeskSound id : kAllTeskSounds) {
        Platform::AudioSource& source = *holder.AddComponent<Platform::AudioSource>();
        source.clip = TeskSoundName(id);
        const TeskSoundKind kind = TeskSoundKindOf(id);
        source.loop = kind != TeskSoundKind::Effect;
        if (kind == TeskSoundKind::Music) {
            source.group = "BGM";
            source.volume = kMusicVolume;
        }
        // Runs after the music volume is set, so an entry in kQuieter would win over it.
        for (const auto& [quiet, volume] : kQuieter)
            if (quiet == id) source.volume = volume;
        assets.audio[static_cast<std::size_t>(id)] = &source;
    }
    Platform::Transform& h = holder.transform();
    assets.particleFreeSpin = &AddParticles(
        world, h, "Particle Free Spin", places.machineCentre + glm::vec2(0.f, 120.f), "star_particle", FreeSpinStars());
    // Braced values are evaluated left to right, so the glows' object is made before the
    // sparkles', which belong over them.
    assets.particlePrize = {
        &AddParticles(world, h, "Particle Prize", places.machineCentre, "glow", WinGlows()),
        &AddParticles(world, h, "Particle Prize Sparkle", places.machineCentre, "sparkle", WinSparkles())};
    assets.particlePay = &AddParticles(world, h, "Particle Pay", places.payCoins, "coin_particle", PayCoins());
    assets.tweens = BuildTeskPopups(world, canvas);
    return assets;
}

}  // namespace Corvala::Slot
