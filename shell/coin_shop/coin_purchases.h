#pragma once

#include <filesystem>

namespace Platform {
class Runtime;
}

// Gives the runtime the sandbox store selling the products of `catalogueFile`
// (data/coins.json; its faults are logged, one line each) over the runtime's
// preference store, which must be open already. The lobby and the machine
// scene then get a crediting `shop` as they load (the object "Coin
// Purchases"), so a purchase completed while no shop is open, or left
// pending by the last run, is credited once the scene is up.
void InstallSandboxPurchases(Platform::Runtime& runtime, const std::filesystem::path& catalogueFile);

// The crediting object of the lobby and the machine scene, for scenes built by hand too.
void AddPurchaseCrediting(Platform::Runtime& runtime);
