#pragma once

#include <map>
#include <string>

#include "platform/ui/canvas_view.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace Platform {

class InputState;

// Turns SDL events into the input the frame sees: keys, game-pad buttons
// (controllers are opened as they are plugged in), and mouse or the first
// finger as the pointer, in canvas units. Window matters come back as flags.
class SdlEvents {
public:
    struct Result {
        bool quit = false;
        bool toggleFullscreen = false;
        bool focusLost = false;
        bool focusGained = false;
    };

    SdlEvents();
    ~SdlEvents();

    // Drains the queue; `view` maps window pixels onto the canvas.
    Result Poll(InputState& input, const CanvasView& view, bool debugKeysOn);

private:
    void Handle(const SDL_Event& e, InputState& input, const CanvasView& view, bool debugKeysOn, Result& result);
    void RefreshControllers(InputState& input);

    std::map<int, SDL_GameController*> controllers_;
};

}  // namespace Platform
