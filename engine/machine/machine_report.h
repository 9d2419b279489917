#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace RavvelFramework {

class Ravvel;

// The machine as a run report shows it: name, state, the ledger (balance,
// bet, round cost, owed free spins and bonuses, rounds completed), active
// lines and play mode. `betIndex` is the place of the bet in the bet list of
// the panel that serves the machine; null without one, as are the ledger's
// fields before the machine has made its ledger.
nlohmann::ordered_json DescribeMachine(const Ravvel& machine, std::optional<int> betIndex = std::nullopt);

}  // namespace RavvelFramework
