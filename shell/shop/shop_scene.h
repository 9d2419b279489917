#pragma once

namespace Platform {
class SceneManager;
}

// Registers the "Shop" scene, loaded on top of the scene that opens it: a
// page over the whole screen that takes the clicks and the focus, with a
// close button (also Escape, the back key or the pad's B) that unloads it and
// gives the focus back to "Button Play". The coin packs come later.
void RegisterShopScene(Platform::SceneManager& scenes);
