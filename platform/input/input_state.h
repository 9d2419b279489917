#pragma once

#include <bitset>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/key.h"

namespace Platform {

// What the player pressed, as the frame sees it. Backends and scripts queue
// events at any time; BeginFrame applies them, so every query is stable for
// the whole frame. A press and release that arrive within one frame still
// count as a press this frame and a release the next.
class InputState {
public:
    void Press(Key key) { Queue(Event::KeyDown, static_cast<int>(key)); }
    void Release(Key key) { Queue(Event::KeyUp, static_cast<int>(key)); }
    void Press(PadButton button) { Queue(Event::PadDown, static_cast<int>(button)); }
    void Release(PadButton button) { Queue(Event::PadUp, static_cast<int>(button)); }
    // Pointer in canvas layout units (mouse, or the first finger).
    void PointerDown(glm::vec2 at) { Queue(Event::PointerDown, 0, at); }
    void PointerMove(glm::vec2 at) { Queue(Event::PointerMove, 0, at); }
    void PointerUp(glm::vec2 at) { Queue(Event::PointerUp, 0, at); }

    void BeginFrame();

    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
    bool GetButtonDown(PadButton b) const { return padDown_[Index(b)]; }
    bool GetButton(PadButton b) const { return padHeld_[Index(b)]; }
    bool GetButtonUp(PadButton b) const { return padUp_[Index(b)]; }
    bool anyKeyDown() const { return keyDown_.any() || padDown_.any() || pointerDown_; }

    glm::vec2 pointerPosition() const { return pointer_; }
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }

    const std::vector<std::string>& connectedControllers() const { return controllers_; }
    void SetConnectedControllers(std::vector<std::string> names) { controllers_ = std::move(names); }

private:
    struct Event {
        enum Kind { KeyDown, KeyUp, PadDown, PadUp, PointerDown, PointerMove, PointerUp } kind;
        int code;
        glm::vec2 at;
    };
    template <class E>
    static std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }
    void Queue(Event::Kind kind, int code, glm::vec2 at = {}) { queued_.push_back({kind, code, at}); }

    using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;
    using Pads = std::bitset<static_cast<std::size_t>(PadButton::Count)>;
    Keys keyDown_, keyHeld_, keyUp_;
    Pads padDown_, padHeld_, padUp_;
    glm::vec2 pointer_{0.f};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    std::vector<Event> queued_;
    std::vector<std::string> controllers_;
};

}  // namespace Platform
