/*
 * Applies the queued input events to the state that the queries read. BeginFrame clears the down
 * and up flags of the last frame, leaves the held flags standing, and replays the queue in arrival
 * order. Events that have to wait stay queued for the next call.
 */
#include "platform/input/input_state.h"

namespace Platform {

namespace {
// Applies a down or up edge; a release of something pressed this very frame
// waits for the next frame so that the press is seen.
template <class Bits>
bool ApplyEdge(bool down, std::size_t i, Bits& pressed, Bits& held, Bits& released) {
    if (down) {
        // Pressing something already held is used up without a new down flag, so repeats do not
        // count as fresh presses.
        if (!held[i]) {
            held[i] = true;
            pressed[i] = true;
        }
        return true;
    }
    // False tells BeginFrame to keep the event. Next frame `pressed` is clear again, so the same
    // release goes through.
    if (pressed[i]) return false;
    if (held[i]) {
        held[i] = false;
        released[i] = true;
    }
    return true;
}
}  // namespace

void InputState::BeginFrame() {
    keyDown_.reset();
    keyUp_.reset();
    padDown_.reset();
    padUp_.reset();
    pointerDown_ = pointerUp_ = false;

    std::vector<Event> later;
    for (const Event& e : queued_) {
        bool applied = true;
        const auto i = static_cast<std::size_t>(e.code);
        switch (e.kind) {
            case Event::KeyDown:
                applied = ApplyEdge(true, i, keyDown_, keyHeld_, keyUp_);
                break;
            case Event::KeyUp:
                applied = ApplyEdge(false, i, keyDown_, keyHeld_, keyUp_);
                break;
            case Event::PadDown:
                applied = ApplyEdge(true, i, padDown_, padHeld_, padUp_);
                break;
            case Event::PadUp:
                applied = ApplyEdge(false, i, padDown_, padHeld_, padUp_);
                break;
            case Event::PointerMove:
                pointer_ = e.at;
                break;
            case Event::PointerDown:
                pointer_ = e.at;
                if (!pointerHeld_) pointerDown_ = pointerHeld_ = true;
                break;
            case Event::PointerUp:
                // A release that waits must not move the pointer yet, so the position is left
                // alone too.
                if (pointerDown_) {
                    applied = false;
                } else {
                    pointer_ = e.at;
                    if (pointerHeld_) {
                        pointerHeld_ = false;
                        pointerUp_ = true;
                    }
                }
                break;
        }
        if (!applied) later.push_back(e);
    }
    // Held-back events keep their order and come before whatever is queued later.
    queued_.swap(later);
}

}  // namespace Platform
