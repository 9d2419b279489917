#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/tween/motion.h"

namespace Platform {

namespace TweenInternal {
class TweenNode;
}

// Owns and advances every tween of one game runtime. The newest manager
// alive on a thread is the current one, reached through Tweens(); it is
// where new tweens go. A tween made during an update first moves on the next.
class TweenManager {
public:
    explicit TweenManager(Random& random);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween that is not inside a sequence.
    void Update(float deltaTime, float unscaledDeltaTime);

    // These act on tweens that are not inside a sequence; each answers how many it reached.
    int CompleteAll(const void* target, bool withCallbacks = true);
    int KillAll(const void* target, bool complete = false);
    void KillEverything();
    // A running (active, not complete) tween on `target`, nested ones included.
    bool IsTweening(const void* target) const;
    // Active tweens that are not inside a sequence.
    std::size_t ActiveCount() const;

    // Where shakes draw their randomness.
    Random& random() { return random_; }
    // The player's "Reduce motion" choice for this runtime (the shell sets it from the store); read through Motion().
    MotionSettings motion;
    // Takes a new tween; used by the functions that make them.
    void Adopt(std::shared_ptr<TweenInternal::TweenNode> tween);

private:
    template <class Visit>
    int ForEachRootOn(const void* target, Visit&& visit);
    void Compact();

    Random& random_;
    TweenManager* previous_;
    std::vector<std::shared_ptr<TweenInternal::TweenNode>> roots_;
    bool updating_ = false;
};

// The current tween manager; it is a programming fault to ask when none exists.
TweenManager& Tweens();

}  // namespace Platform
