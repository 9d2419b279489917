#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/particles/particle.h"
#include "platform/particles/particle_settings.h"
#include "platform/scene/component.h"

namespace Platform {

// A particle emitter on a scene object: it spawns, moves and ages particles
// every frame by the game clock; a ParticleGraphic on the same object draws
// them. While playing with emission on it emits settings.rateOverTime a
// second; Emit(count) spawns a burst at any time. Stop ends the emission and
// lets the live particles finish; Clear removes them at once.
//
// Its random numbers come from a generator of its own, seeded from the game's
// seed and the emitter's place in the hierarchy, so that the same seed gives
// the same particles and drawing more or fewer of them never shifts the
// numbers the game's rounds are drawn from.
class ParticleSystem : public Component {
public:
    ParticleSettings settings;

    ParticleSystem() = default;
    // A copy has the settings and switches but none of the live particles.
    ParticleSystem(const ParticleSystem& other);

    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
    bool isPlaying() const { return playing_; }
    // Starts a play from its beginning; a system already playing goes on.
    void Play();
    void Stop() { playing_ = false; }
    // Removes every live particle.
    void Clear();

    // Emits `count` particles at once, whatever the emission switch says and
    // whether or not it plays; as many as maxParticles still has room for.
    void Emit(int count);
    // Particles asked for so far, by Emit and by the emission rate, including
    // any that maxParticles turned away.
    long long emittedTotal() const { return emittedTotal_; }

    // Advances by `seconds` (the frame's delta when the world ticks): ages and
    // moves the live particles, ends those past their lifetime, then emits
    // what the rate owes.
    void Simulate(float seconds);

    const std::vector<Particle>& particles() const { return particles_; }
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current play.
    float playTime() const { return playTime_; }
    // The largest size a particle can reach with these settings.
    float LargestSize() const;

protected:
    void Awake() override;
    void Update() override;
    // After every burst of Emit, with the count asked for.
    virtual void OnEmit(int count) { (void)count; }

private:
    // The settings in range; a problem is logged once, when it first shows.
    const ParticleSettings& Checked();
    void Spawn(const ParticleSettings& s, int count);
    void SeedOnce();

    bool emissionEnabled_ = true;
    bool playing_ = false;
    long long emittedTotal_ = 0;
    float playTime_ = 0.f;
    double owed_ = 0.0;  // particles the rate owes, fraction included
    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    ParticleSettings checked_;
    std::string reportedProblem_;
};

}  // namespace Platform
