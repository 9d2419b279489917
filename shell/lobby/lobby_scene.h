#pragma once

#include <vector>

#include "shell/skins/skin_catalogue.h"

namespace Platform {
class SceneManager;
}

// Registers the "Lobby" scene: the player's coins, level and experience, the
// hourly reward, the shop and settings buttons, and `machines` on the 3D
// carousel (in catalogue order, which is also the order of their unlock
// markers). The back key in the lobby ends the app.
void RegisterLobbyScene(Platform::SceneManager& scenes, std::vector<CatalogueSkin> machines);
