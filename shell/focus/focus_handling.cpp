/*
 * Decides whether a screen works with a focus and moves that focus through the event system found
 * by its object name. The device is asked anew at each call, so the answer can change when its
 * state does.
 */
#include "shell/focus/focus_handling.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace {

Platform::EventSystem* Events() {
    Platform::SceneObject* object = Platform::CurrentWorld().Find("EventSystem");
    return object ? object->GetComponent<Platform::EventSystem>() : nullptr;
}

}  // namespace

bool KeepsFocus() { return Platform::Device().IsTelevision() || Platform::Device().keysOrPad; }

void Focus(Platform::Selectable* selectable) {
    if (Platform::EventSystem* events = Events()) events->SetSelectedGameObject(selectable);
}

bool FocusNamed(const char* name) {
    Platform::SceneObject* object = Platform::CurrentWorld().Find(name);
    auto* button = object ? object->GetComponent<Platform::Button>() : nullptr;
    if (!button) return false;
    Focus(button);
    return true;
}

// Where focus is kept but `first` is null, the current selection stays untouched.
void ApplyFocusHandling(Platform::SceneObject& screen, Platform::Selectable* first) {
    if (!KeepsFocus()) {
        DropFocusForTouch(screen);
    } else if (first) {
        Focus(first);
    }
}

void DropFocusForTouch(Platform::SceneObject& screen) {
    // Clears the selection of the whole event system, even when it lies outside `screen`.
    Focus(nullptr);
    for (Platform::Button* button : screen.GetComponentsInChildren<Platform::Button>(true))
        button->navigation.mode = Platform::Selectable::NavigationMode::None;
}
