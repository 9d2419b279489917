#pragma once

namespace Platform {
class SceneObject;
class Selectable;
}  // namespace Platform

// How a screen of the shell (lobby, machine, shop, settings) treats the focus
// as it opens. A television, or any device with a keyboard or game pad,
// keeps the screen's navigation and puts the focus on `first` (when given),
// so arrows, the D-pad and the remote move a visible selection. A touch-only
// device gets no selection, and every button below `screen`, inactive ones
// included, stops taking navigation, so nothing stays highlighted under a finger.
void ApplyFocusHandling(Platform::SceneObject& screen, Platform::Selectable* first);

// The touch-only half of the above: no selection, and no navigation for any button below `screen`.
void DropFocusForTouch(Platform::SceneObject& screen);

// True where the screens keep their focus (see above).
bool KeepsFocus();

// Moves the focus of the world's event system (the object "EventSystem") to
// `selectable`; nothing without an event system.
void Focus(Platform::Selectable* selectable);
// Moves it to the button of the object named `name` (such as "Button Play"); false when there is none.
bool FocusNamed(const char* name);
