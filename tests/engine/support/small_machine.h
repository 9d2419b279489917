/*
 * Builds a five-symbol machine as JSON, loads it into its own runtime and lets a test step that
 * runtime frame by frame. A test can change the JSON from SmallMachineJson before passing it to
 * SmallMachine, whose constructor loads it and keeps the resulting machine pointer.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"

namespace TestSupport {

// A machine built from text, for tests of one engine part at a time:
// reels x rows visible, one hidden row above and below, strips of 8.
inline nlohmann::json SmallMachineJson(int reels = 5, int rows = 3) {
    nlohmann::json machine = nlohmann::json::parse(R"({
      "name": "Small",
      "skin": {"defaultSymbol": "A"},
      "symbols": [
        {"name": "A", "sprite": "a", "pays": "0,0,5,10,20"},
        {"name": "B", "sprite": "b", "pays": "0,2,10,20,40"},
        {"name": "W", "sprite": "w", "pays": "0,0,50,100,200", "matchType": "Wild"},
        {"name": "S", "sprite": "s", "pays": "0,0,5,10,20", "matchType": "Scatter"},
        {"name": "N", "sprite": "n"}
      ],
      "lines": [{"order": 0, "row": 0}],
      "modes": {"default": {}, "freeSpin": {"costPerLine": 0}, "bonus": {"costPerLine": 0}}
    })");
    machine["config"] = {
        {"reelLength", reels}, {"rows", rows}, {"hiddenTopRows", 1}, {"hiddenBottomRows", 1}, {"symbolsPerReel", 8}};
    // Eight entries, to agree with symbolsPerReel above. Each reel gets this same strip, and tests
    // rely on its order: entry 0 is A, entry 1 is B and entry 3 is W.
    nlohmann::json strip = nlohmann::json::array({"A", "B", "A", "W", "B", "S", "A", "N"});
    machine["reels"] = nlohmann::json::array();
    for (int r = 0; r < reels; ++r) machine["reels"].push_back(strip);
    return machine;
}

struct SmallMachine {
    Platform::Runtime runtime{7};
    RavvelFramework::Ravvel* machine = nullptr;

    explicit SmallMachine(const nlohmann::json& text = SmallMachineJson()) {
        auto load = RavvelFramework::MachineLoader::LoadText(text.dump(), "small.json", runtime.world);
        // Only the first load error is thrown. A bad fixture then stops the test here, before
        // anything uses a machine that did not load.
        if (!load.errors.empty()) throw std::runtime_error(load.errors.front());
        machine = load.machine;
    }
    RavvelFramework::Symbol* Symbol(const std::string& name) const { return machine->symbolManager->GetSymbol(name); }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(dt);
    }
};

}  // namespace TestSupport
