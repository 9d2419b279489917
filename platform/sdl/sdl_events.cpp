/*
 * Drains SDL's event queue and turns each event into a call on InputState or a flag in the Result
 * that Poll returns. KeyOf and PadOf translate SDL's codes into the game's own enums, and Handle
 * drops whatever they have no answer for. Mouse and finger events share one pointer, mapped to
 * canvas units through the view given to Poll. Controllers opened by Handle stay in controllers_
 * until they are unplugged or the object is destroyed, and each change there sends InputState a
 * new list of names.
 */
#include "platform/sdl/sdl_events.h"

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/input/input_state.h"

namespace Platform {

namespace {

// Several codes fold into one Key, such as the keypad's Enter and a remote's Select. Presses and
// releases both pass through here, so a key goes up under the same name it went down.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SELECT:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            break;
    }
    // SDL numbers F1 to F12 in a row, so Key must do the same: SDLK_F5 lies 4 above SDLK_F1 and
    // becomes Key::F1 + 4.
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    return std::nullopt;
}

// Buttons outside this list, such as the stick clicks, give nothing and never reach InputState.
std::optional<PadButton> PadOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

}  // namespace

// SDL reports pads that are already plugged in as added events too, so they are opened by Poll
// like any later one.
SdlEvents::SdlEvents() {
    // Controllers are optional: without the subsystem the keyboard and pointer still work.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// Unplugged pads were closed and erased in Handle, so only those still open are left to close.
SdlEvents::~SdlEvents() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

// Sends the whole list afresh, in order of instance id. Once the last pad is gone the list is
// empty.
void SdlEvents::RefreshControllers(InputState& input) {
    std::vector<std::string> names;
    for (auto& [id, pad] : controllers_) {
        const char* name = SDL_GameControllerName(pad);
        names.emplace_back(name ? name : "Game controller");
    }
    input.SetConnectedControllers(std::move(names));
}

// The flags start false on each call and only gather: two full-screen strokes in one drain ask for
// one toggle, and focusLost and focusGained can both be set without telling which came last.
SdlEvents::Result SdlEvents::Poll(InputState& input, const CanvasView& view, bool debugKeysOn) {
    Result result;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input, view, debugKeysOn, result);
    return result;
}

void SdlEvents::Handle(const SDL_Event& e, InputState& input, const CanvasView& view, bool debugKeysOn,
                       Result& result) {
    auto canvasAt = [&](float x, float y) { return view.ToCanvas({x, y}); };
    switch (e.type) {
        case SDL_QUIT:
            result.quit = true;
            break;
        case SDL_KEYDOWN:
            // A held key keeps sending key-down events; only the first may count as a press.
            if (e.key.repeat) break;
            // Alt+Enter, and F11 when the debug keys do not claim it, switch full screen.
            if ((e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) ||
                (e.key.keysym.sym == SDLK_F11 && !debugKeysOn)) {
                // Leaving here keeps the stroke from also acting as a key in the game. Its key-up
                // still calls Release, with no Press before it.
                result.toggleFullscreen = true;
                break;
            }
            if (auto key = KeyOf(e.key.keysym.sym)) input.Press(*key);
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(e.key.keysym.sym)) input.Release(*key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. They are skipped because the finger
            // events below already move the pointer, and a tap would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.PointerDown(canvasAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.PointerUp(canvasAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.PointerMove(canvasAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        // A finger at x 0.25 on an output 1280 wide is at pixel 320 before it is mapped to the
        // canvas.
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch positions are fractions of the window.
            const glm::vec2 at = canvasAt(e.tfinger.x * static_cast<float>(view.output.x),
                                          e.tfinger.y * static_cast<float>(view.output.y));
            if (e.type == SDL_FINGERDOWN)
                input.PointerDown(at);
            else if (e.type == SDL_FINGERUP)
                input.PointerUp(at);
            else
                input.PointerMove(at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index, but the removed event carries an
                // instance id, so the pad is stored under the latter.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                RefreshControllers(input);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that could not be opened is not in the map, and its removal changes nothing.
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                RefreshControllers(input);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // The event's controller id is not read, so all open pads act as one.
            if (auto b = PadOf(e.cbutton.button)) input.Press(*b);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadOf(e.cbutton.button)) input.Release(*b);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) result.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) result.focusGained = true;
            break;
        default:
            break;
    }
}

}  // namespace Platform
