#pragma once

namespace Platform {
class SceneManager;
}

// Registers the "Lobby" scene: the player's coins and level from the store
// and a play button (also Space, Enter or the pad's A) that opens "Machine".
// The back key in the lobby ends the app. The machine carousel comes later.
void RegisterLobbyScene(Platform::SceneManager& scenes);
