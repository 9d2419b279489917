#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// A value drawn anew for every particle, uniformly between min and max (either
// order); min == max gives that one value.
struct ValueRange {
    float min = 0.f;
    float max = 0.f;
};

// Where live particles are kept. Local: in the emitter's own frame, so they
// follow it when it moves. World: on the canvas, so a moved emitter leaves the
// ones it already let go where they were.
enum class ParticleSpace { Local, World };

// Everything a particle system is set up with. Lengths are canvas units (or
// the emitter's local units), angles degrees, times seconds.
struct ParticleSettings {
    // Seconds one play lasts; a looping play starts again at its end, the
    // other stops emitting (its particles live on).
    float duration = 1.f;
    bool looping = true;
    bool playOnAwake = false;

    // Particles a second while playing with emission on; fractions carry over
    // from frame to frame.
    float rateOverTime = 10.f;
    // Live particles at most; what would exceed it is not emitted.
    int maxParticles = 100;

    ValueRange startLifetime{1.f, 1.f};
    ValueRange startSpeed{100.f, 100.f};
    ValueRange startSize{32.f, 32.f};
    ValueRange startRotation{0.f, 0.f};
    ValueRange rotationSpeed{0.f, 0.f};  // degrees a second, counter-clockwise
    // Each particle takes a random mix of the two.
    glm::vec4 startColor{1.f};
    glm::vec4 startColorAlt{1.f};

    // The shape: particles leave within an arc of `spread` degrees centred on
    // `direction` (0 is right, 90 up; 360 is all round), from a random point
    // of a disc of `radius` around the emitter.
    float direction = 90.f;
    float spread = 0.f;
    float radius = 0.f;

    // Canvas units a second squared; y is up, so (0, -500) pulls down.
    glm::vec2 gravity{0.f};
    // Speed lost a second, as a rate: 2 leaves e^-2 of the speed after one second.
    float drag = 0.f;

    // Over its life a particle's start size is scaled from sizeOverLife.min to
    // .max, and its start colour multiplied from colorOverLifeStart to
    // colorOverLifeEnd (an end alpha of 0 fades it out).
    ValueRange sizeOverLife{1.f, 1.f};
    glm::vec4 colorOverLifeStart{1.f};
    glm::vec4 colorOverLifeEnd{1.f};

    ParticleSpace space = ParticleSpace::Local;
    // 0: derived from the game's seed and the emitter's place in the hierarchy.
    std::uint64_t randomSeed = 0;

    // Live particles can never exceed this, whatever maxParticles says.
    static constexpr int kParticleLimit = 100000;

    // The first value out of its range, as one line; empty when all are fine.
    std::string Problem() const;
    // A copy with every value forced into its nearest bound (a value that is
    // not a finite number takes the default); the first that needed it is
    // described in `problem` when given.
    ParticleSettings Sanitized(std::string* problem = nullptr) const;
};

}  // namespace Platform
