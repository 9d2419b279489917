#pragma once

namespace Platform {
class SceneManager;
}

// Registers the "Shop" scene, loaded on top of the lobby or the machine
// scene: the coin shop of the runtime's purchase service (docs/coin-shop.md).
// It unloads itself when closed and gives the focus back to "Button Play".
void RegisterShopScene(Platform::SceneManager& scenes);
