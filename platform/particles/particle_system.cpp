#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// FNV-1a over the names and sibling places from the object up to its root:
// two emitters differ unless they are the same place in the same hierarchy.
std::uint64_t PlaceHash(const SceneObject& object) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::uint64_t byte) {
        h ^= byte;
        h *= 0x100000001b3ull;
    };
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (char c : o->name()) mix(static_cast<unsigned char>(c));
        const int index = o->transform().GetSiblingIndex();
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint64_t>(index >> shift) & 0xff);
        mix('/');
    }
    return h;
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), settings(other.settings), emissionEnabled_(other.emissionEnabled_), playing_(other.playing_) {}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    playTime_ = 0.f;
    owed_ = 0.0;
}

void ParticleSystem::Clear() {
    particles_.clear();
    owed_ = 0.0;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    emittedTotal_ += count;
    Spawn(Checked(), count);
    OnEmit(count);
}

void ParticleSystem::Awake() {
    if (settings.playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (Runtime::HasCurrent()) Simulate(Time().deltaTime());
}

const ParticleSettings& ParticleSystem::Checked() {
    std::string problem;
    checked_ = settings.Sanitized(&problem);
    if (problem != reportedProblem_) {
        if (!problem.empty()) Log::Write("[Warning] particle system \"" + gameObject().name() + "\": " + problem);
        reportedProblem_ = std::move(problem);
    }
    return checked_;
}

void ParticleSystem::Simulate(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) seconds = 0.f;
    const ParticleSettings& s = Checked();

    // Gravity points down the canvas; particles kept in the local frame feel
    // it turned and scaled into that frame.
    glm::vec2 gravity = s.gravity;
    if (s.space == ParticleSpace::Local && gravity != glm::vec2(0.f))
        gravity = glm::vec2(transform().worldToLocalMatrix() * glm::vec4(gravity, 0.f, 0.f));
    const float keep = s.drag > 0.f ? std::exp(-s.drag * seconds) : 1.f;

    // Age and move in place, closing the gaps of the dead so that the order
    // (and with it what is drawn on top) stays as they were born.
    std::size_t live = 0;
    for (Particle& p : particles_) {
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        const float t = p.lifeFraction();
        p.size = p.startSize * glm::mix(s.sizeOverLife.min, s.sizeOverLife.max, t);
        p.color = p.startColor * glm::mix(s.colorOverLifeStart, s.colorOverLifeEnd, t);
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (!playing_) return;
    // A play that does not loop emits up to its end only.
    const float emitting = s.looping ? seconds : std::clamp(s.duration - playTime_, 0.f, seconds);
    playTime_ += seconds;
    if (emissionEnabled_) {
        owed_ += static_cast<double>(s.rateOverTime) * emitting;
        // A whisker of slack: ten frames of a tenth of a particle make one.
        const double whole = std::floor(owed_ + 1e-6);
        owed_ = std::max(0.0, owed_ - whole);
        if (whole >= 1.0) {
            const double asked = std::min(whole, 1e15);
            emittedTotal_ += static_cast<long long>(asked);
            Spawn(s, static_cast<int>(std::min(asked, static_cast<double>(ParticleSettings::kParticleLimit))));
        }
    }
    if (playTime_ >= s.duration) {
        if (s.looping) {
            playTime_ = std::fmod(playTime_, s.duration);
        } else {
            playTime_ = s.duration;
            playing_ = false;
        }
    }
}

void ParticleSystem::SeedOnce() {
    if (seeded_) return;
    seeded_ = true;
    std::uint64_t seed = settings.randomSeed;
    if (seed == 0)
        seed =
            PlaceHash(gameObject()) ^ ((Runtime::HasCurrent() ? Runtime::Current().seed() : 0) * 0x9E3779B97F4A7C15ull);
    random_.Seed(seed);
}

void ParticleSystem::Spawn(const ParticleSettings& s, int count) {
    const int room = s.maxParticles - aliveCount();
    count = std::min(count, room);
    if (count <= 0) return;
    SeedOnce();
    // Room for the cap at once: a steady system never allocates again.
    if (particles_.capacity() < static_cast<std::size_t>(s.maxParticles))
        particles_.reserve(static_cast<std::size_t>(s.maxParticles));
    const bool world = s.space == ParticleSpace::World;
    const glm::mat4 toWorld = world ? transform().localToWorldMatrix() : glm::mat4(1.f);
    const auto pick = [this](const ValueRange& r) { return random_.Range(r.min, r.max); };
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.lifetime = pick(s.startLifetime);
        const float speed = pick(s.startSpeed);
        p.startSize = pick(s.startSize);
        p.rotation = pick(s.startRotation);
        p.angularVelocity = pick(s.rotationSpeed);
        p.startColor = glm::mix(s.startColor, s.startColorAlt, random_.Value());
        const float heading = glm::radians(s.direction + (random_.Value() - 0.5f) * s.spread);
        // Uniform over the disc: the square root spreads the radius evenly by area.
        const float r = s.radius * std::sqrt(random_.Value()), around = 2.f * kPi * random_.Value();
        const glm::vec2 offset{r * std::cos(around), r * std::sin(around)};
        const glm::vec2 velocity = glm::vec2(std::cos(heading), std::sin(heading)) * speed;
        if (world) {
            p.position = glm::vec2(toWorld * glm::vec4(offset, 0.f, 1.f));
            p.velocity = glm::vec2(toWorld * glm::vec4(velocity, 0.f, 0.f));
        } else {
            p.position = offset;
            p.velocity = velocity;
        }
        p.size = p.startSize * s.sizeOverLife.min;
        p.color = p.startColor * s.colorOverLifeStart;
        particles_.push_back(p);
    }
}

float ParticleSystem::LargestSize() const {
    const ParticleSettings s = settings.Sanitized();
    return std::max(s.startSize.min, s.startSize.max) * std::max(s.sizeOverLife.min, s.sizeOverLife.max);
}

}  // namespace Platform
