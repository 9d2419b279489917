#pragma once

#include <filesystem>

namespace Platform {

// Where the preference store lives: the folder SDL_GetPrefPath("Corvala",
// "TeskSlots") names on Linux, computed here so the core needs no SDL.
// $XDG_DATA_HOME/Corvala/TeskSlots/prefs.db, else
// $HOME/.local/share/Corvala/TeskSlots/prefs.db, else prefs.db in the
// current folder.
std::filesystem::path DefaultPrefPath();

// Where the game keeps its log: $XDG_STATE_HOME/Corvala/TeskSlots/tesk.log,
// else $HOME/.local/state/Corvala/TeskSlots/tesk.log; empty without either.
std::filesystem::path DefaultLogPath();

}  // namespace Platform
