#pragma once

namespace Platform {
class SceneManager;
}

// Registers the "Settings" scene: a dim page that takes every click meant for
// the scene beneath, with "MUSIC" beside "Button BGM", "SOUND EFFECTS" beside
// "Button SFX" and "Button Close"; the arrows and the D-pad move between the
// three and never leave the page.
void RegisterSettingsScene(Platform::SceneManager& scenes);
