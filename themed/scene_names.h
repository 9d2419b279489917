#pragma once

// The names the themed game's scenes are registered and loaded by.
namespace Corvala::Slot::SceneNames {

inline constexpr char kMachine[] = "Machine";
inline constexpr char kDemo[] = "Demo";
// Provided by the game around the machine: where the back key leads, and the
// coin shop a spin the balance cannot pay opens.
inline constexpr char kLobby[] = "Lobby";
inline constexpr char kCoinShop[] = "Shop";

}  // namespace Corvala::Slot::SceneNames
