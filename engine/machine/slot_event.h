#pragma once

#include <functional>

#include "platform/tween/sequence.h"

namespace RavvelFramework {

// A machine event: while one runs or waits, the machine is locked. A plain
// event stays current until somebody calls its Deactivate.
class SlotEvent {
public:
    explicit SlotEvent(std::function<void(SlotEvent&)> activate = {}) : onActivate(std::move(activate)) {}
    virtual ~SlotEvent() = default;

    bool isDeactivated = false;
    std::function<void(SlotEvent&)> onActivate;
    std::function<void()> onDeactivate;

    virtual void Activate() {
        if (onActivate) onActivate(*this);
    }
    virtual void Deactivate() {
        isDeactivated = true;
        if (onDeactivate) onDeactivate();
    }
    virtual void Update() {}
    // A press of play while this event is current (before the press cuts
    // the playback short).
    virtual void Press() {}
};

// An event that plays one tween sequence, paused until its turn.
class EventTweenSequence : public SlotEvent {
public:
    explicit EventTweenSequence(Platform::Sequence s) : sequence_(std::move(s)) { sequence_.Pause(); }

    void Activate() override {
        SlotEvent::Activate();
        sequence_.Play();
    }
    void Update() override {
        if (!sequence_.IsActive() || sequence_.IsComplete()) Deactivate();
    }
    const Platform::Sequence& sequence() const { return sequence_; }

private:
    Platform::Sequence sequence_;
};

}  // namespace RavvelFramework
