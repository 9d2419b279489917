/*
 * Reads a machine and its ledger into one JSON object without changing either, keeping the fields
 * in the order they are written.
 */
#include "engine/machine/machine_report.h"

#include "platform/scene/scene_object.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"

namespace RavvelFramework {

nlohmann::ordered_json DescribeMachine(const Ravvel& machine, std::optional<int> betIndex) {
    const GameInfo* ledger = machine.gameInfo();
    // Takes a pointer to a ledger field, so the null case is handled in one place: a
    // default-constructed JSON value is null. The ledger exists once Ravvel::Initialize has run.
    const auto fromLedger = [ledger](int GameInfo::*field) -> nlohmann::ordered_json {
        return ledger ? nlohmann::ordered_json(ledger->*field) : nlohmann::ordered_json();
    };
    nlohmann::ordered_json report;
    report["name"] = machine.gameObject().name();
    report["state"] = NameOf(Ravvel::kStateNames, machine.state());
    report["balance"] = fromLedger(&GameInfo::balance);
    report["bet"] = fromLedger(&GameInfo::bet);
    report["betIndex"] = betIndex ? nlohmann::ordered_json(*betIndex) : nlohmann::ordered_json();
    report["roundCost"] = ledger ? nlohmann::ordered_json(ledger->roundCost()) : nlohmann::ordered_json();
    // Without a line manager this is 0, not null, so the field is a number in both cases.
    report["activeLines"] = machine.lineManager ? machine.lineManager->activeLines() : 0;
    report["mode"] = machine.modes.NameOf(machine.currentMode());
    report["freeSpins"] = fromLedger(&GameInfo::freeSpins);
    report["bonuses"] = fromLedger(&GameInfo::bonuses);
    report["roundsCompleted"] = fromLedger(&GameInfo::roundsCompleted);
    return report;
}

}  // namespace RavvelFramework
