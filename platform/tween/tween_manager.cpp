/*
 * Keeps the top-level tweens and advances them once per Update. Constructing a manager makes it
 * the current one for its thread, which Tweens() and Motion() then reach. Killed tweens and those
 * taken into a sequence stay in roots_ until Compact drops them after an update, so the list does
 * not shrink while Update walks it.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/tween/tween_node.h"

namespace Platform {

namespace {
thread_local TweenManager* g_current = nullptr;
}

// Remembers the manager it replaces, so that the destructor can make that one current again.
TweenManager::TweenManager(Random& random) : random_(random), previous_(g_current) { g_current = this; }

TweenManager::~TweenManager() {
    for (const auto& root : roots_) {
        root->Stop();
        root->Release();
    }
    if (g_current == this) g_current = previous_;
}

const MotionSettings& Motion() {
    // Static, so the returned reference stays valid without a manager.
    static const MotionSettings kFull;
    return g_current ? g_current->motion : kFull;
}

TweenManager& Tweens() {
    if (!g_current) {
        std::fputs("Tweens(): no TweenManager exists\n", stderr);
        std::abort();
    }
    return *g_current;
}

void TweenManager::Adopt(std::shared_ptr<TweenInternal::TweenNode> tween) { roots_.push_back(std::move(tween)); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A callback that calls Update again must not advance the tweens twice or compact the list
    // being walked.
    if (updating_) return;
    updating_ = true;
    bool stale = false;
    // Tweens added by callbacks land past `count` and wait for the next update.
    const std::size_t count = roots_.size();
    // Walks by index because callbacks may add tweens, which can move the vector's storage.
    for (std::size_t i = 0; i < count; ++i) {
        TweenInternal::TweenNode* tween = roots_[i].get();
        if (tween->active && !tween->nested) tween->Update(tween->unscaledTime ? unscaledDeltaTime : deltaTime);
        stale = stale || !tween->active || tween->nested;
    }
    updating_ = false;
    if (stale) Compact();
}

// Outside any callback, so releasing what killed tweens hold is safe here.
void TweenManager::Compact() {
    for (const auto& t : roots_)
        if (!t->active && !t->nested) t->Release();
    // A nested tween is dropped here but not released: its sequence holds it now.
    std::erase_if(roots_, [](const auto& t) { return !t->active || t->nested; });
}

template <class Visit>
int TweenManager::ForEachRootOn(const void* target, Visit&& visit) {
    int reached = 0;
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy keeps the tween alive during the visit, whatever its callbacks do to the list.
        const std::shared_ptr<TweenInternal::TweenNode> tween = roots_[i];
        // Nested tweens are passed over, so a sequence is reached through its own key and not
        // through those of its children. IsTweening differs: it looks inside sequences too.
        if (!tween->active || tween->nested || tween->targetKey != target) continue;
        visit(*tween);
        ++reached;
    }
    return reached;
}

int TweenManager::CompleteAll(const void* target, bool withCallbacks) {
    return ForEachRootOn(target, [&](TweenInternal::TweenNode& t) { t.Complete(withCallbacks); });
}

int TweenManager::KillAll(const void* target, bool complete) {
    return ForEachRootOn(target, [&](TweenInternal::TweenNode& t) { t.Kill(complete); });
}

// The killed tweens remain listed until the next Update compacts them.
void TweenManager::KillEverything() {
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenInternal::TweenNode> tween = roots_[i];
        if (tween->active && !tween->nested) tween->Kill(false);
    }
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(roots_.begin(), roots_.end(),
                       [target](const auto& t) { return !t->nested && t->HasRunningTweenOn(target); });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(roots_.begin(), roots_.end(), [](const auto& t) { return t->active && !t->nested; }));
}

}  // namespace Platform
