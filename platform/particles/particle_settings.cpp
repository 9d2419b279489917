/*
 * Checks particle settings and forces them into range. Problem and Sanitized share one pass over a
 * copy, so the original is not changed and the reported fault is the first one that pass meets.
 */
#include "platform/particles/particle_settings.h"

#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>

namespace Platform {

namespace {

// Used as a bound it leaves that side open: no finite value is beyond it, so only the finiteness
// test can still object.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Forces the values into range; the first one that needed it is described in `problem`.
class Fixer {
public:
    explicit Fixer(std::string& problem) : problem_(problem) {}

    // `name` and `suffix` together name the value ("startSize" ".min"); joined only to report.
    void Fix(std::string_view name, std::string_view suffix, float& value, float lo, float hi, float fallback) {
        // Has to come first: NaN compares false with both bounds and would slip through, and an
        // infinity would pass an infinite bound.
        if (!std::isfinite(value)) {
            Report(fmt::format("{}{} is not a finite number", name, suffix));
            value = fallback;
        } else if (value < lo) {
            Report(fmt::format("{}{} is {}; it must be at least {}", name, suffix, value, lo));
            value = lo;
        } else if (value > hi) {
            Report(fmt::format("{}{} is {}; it must be at most {}", name, suffix, value, hi));
            value = hi;
        }
    }
    void Fix(std::string_view name, float& value, float lo, float hi, float fallback) {
        Fix(name, "", value, lo, hi, fallback);
    }
    // Each end is checked by itself and the two are not swapped, as a range may run either way.
    void Fix(std::string_view name, ValueRange& range, float lo, float hi, float fallback) {
        Fix(name, ".min", range.min, lo, hi, fallback);
        Fix(name, ".max", range.max, lo, hi, fallback);
    }
    void Fix(std::string_view name, glm::vec4& color) {
        static constexpr std::string_view kChannels[] = {".r", ".g", ".b", ".a"};
        for (int i = 0; i < 4; ++i) Fix(name, kChannels[i], color[i], 0.f, 1.f, 1.f);
    }

private:
    void Report(std::string text) {
        // Later faults are still corrected, but only the first is kept: a startSize.min of -5
        // becomes 0 and reads "startSize.min is -5; it must be at least 0".
        if (problem_.empty()) problem_ = std::move(text);
    }
    std::string& problem_;
};

void Sanitize(ParticleSettings& s, std::string& problem) {
    Fixer f(problem);
    // The lower bound stays above zero because a looping ParticleSystem wraps its play time with
    // fmod by the duration.
    f.Fix("duration", s.duration, 0.01f, kInf, 1.f);
    f.Fix("rateOverTime", s.rateOverTime, 0.f, kInf, 0.f);
    // An int does not fit Fixer's float checks, so this is done by hand, with the same rule that
    // an earlier problem is not overwritten.
    if (s.maxParticles < 0 || s.maxParticles > ParticleSettings::kParticleLimit) {
        if (problem.empty())
            problem =
                fmt::format("maxParticles is {}; it must be 0 .. {}", s.maxParticles, ParticleSettings::kParticleLimit);
        s.maxParticles = s.maxParticles < 0 ? 0 : ParticleSettings::kParticleLimit;
    }
    // A particle lives for some time at least, so that it is drawn once.
    f.Fix("startLifetime", s.startLifetime, 0.001f, kInf, 1.f);
    f.Fix("startSpeed", s.startSpeed, -kInf, kInf, 0.f);
    f.Fix("startSize", s.startSize, 0.f, kInf, 32.f);
    f.Fix("startRotation", s.startRotation, -kInf, kInf, 0.f);
    f.Fix("rotationSpeed", s.rotationSpeed, -kInf, kInf, 0.f);
    f.Fix("startColor", s.startColor);
    f.Fix("startColorAlt", s.startColorAlt);
    f.Fix("direction", s.direction, -kInf, kInf, 90.f);
    f.Fix("spread", s.spread, 0.f, 360.f, 0.f);
    f.Fix("radius", s.radius, 0.f, kInf, 0.f);
    f.Fix("gravity.x", s.gravity.x, -kInf, kInf, 0.f);
    f.Fix("gravity.y", s.gravity.y, -kInf, kInf, 0.f);
    f.Fix("drag", s.drag, 0.f, kInf, 0.f);
    f.Fix("sizeOverLife", s.sizeOverLife, 0.f, kInf, 1.f);
    f.Fix("colorOverLifeStart", s.colorOverLifeStart);
    f.Fix("colorOverLifeEnd", s.colorOverLifeEnd);
}

}  // namespace

std::string ParticleSettings::Problem() const {
    std::string problem;
    Sanitized(&problem);
    return problem;
}

ParticleSettings ParticleSettings::Sanitized(std::string* problem) const {
    ParticleSettings copy = *this;
    std::string found;
    Sanitize(copy, found);
    // Replaces whatever the caller's string held, so it ends up empty when nothing needed fixing.
    if (problem) *problem = std::move(found);
    return copy;
}

}  // namespace Platform
