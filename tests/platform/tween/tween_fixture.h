#pragma once

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_to.h"

namespace Platform::TweenTesting {

// A manager of its own, a clock and a log of named events.
class TweenFixture : public ::testing::Test {
protected:
    // Advances `frames` frames of `dt` seconds each.
    void Run(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock += dt;
            tweens.Update(dt, dt);
        }
    }
    // Frames of `dt` until `seconds` have passed in all (dt divides it).
    void RunFor(float seconds, float dt) { Run(dt, static_cast<int>(seconds / dt + 0.5f)); }

    std::function<void()> Note(std::string name) {
        return [this, name = std::move(name)] { log.push_back(name); };
    }
    // Also notes the clock, as "name@1.25".
    std::function<void()> NoteTimed(std::string name) {
        return [this, name = std::move(name)] { log.push_back(fmt::format("{}@{}", name, clock)); };
    }

    // A timed step of `seconds` that notes "name+" when it starts and "name-" when it ends.
    Tween Step(const std::string& name, float seconds) {
        auto value = std::make_shared<float>(0.f);
        return To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.f, seconds)
            .OnStart(Note(name + "+"))
            .OnComplete(Note(name + "-"));
    }
    // A linear tween of `value` towards `end`.
    Tween Drive(float& value, float end, float seconds) {
        return To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear);
    }

    Random random{7};
    TweenManager tweens{random};
    std::vector<std::string> log;
    double clock = 0;
};

}  // namespace Platform::TweenTesting
