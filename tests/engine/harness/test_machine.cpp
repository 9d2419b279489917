/*
 * Builds the JSON text of a small test machine and tells where a symbol stands on its strip. Both
 * read kStrip, so the positions hold for the built reels unless the caller's change replaces them.
 */
#include "harness/test_machine.h"

#include <array>

namespace TeskTest {

namespace {

// The names must fill the array: a shorter list would leave null pointers that are then read as
// strings.
constexpr std::array<const char*, 20> kStrip{"A", "B", "C", "D", "A", "B", "C", "D", "W", "C",
                                             "S", "D", "X", "B", "K", "C", "A", "D", "B", "C"};

}  // namespace

// Gives the first match: C yields 2, though it also stands at 6, 9, 15 and 19.
int StripIndexOf(const std::string& symbol) {
    for (std::size_t i = 0; i < kStrip.size(); ++i)
        if (symbol == kStrip[i]) return static_cast<int>(i);
    return -1;
}

std::string TestMachineJson(const std::function<void(nlohmann::json&)>& change) {
    // A path gives the row change from one reel to the next: row 0 with 1,1,-1,-1 runs through
    // rows 0, 1, 2, 1, 0.
    nlohmann::json machine = nlohmann::json::parse(R"({
      "name": "Test",
      "skin": {"defaultSymbol": "A"},
      "symbols": [
        {"name": "A", "sprite": "a", "pays": "0,0,5,10,20"},
        {"name": "B", "sprite": "b", "pays": "0,0,4,8,16"},
        {"name": "C", "sprite": "c", "pays": "0,0,3,6,12"},
        {"name": "D", "sprite": "d", "pays": "0,0,2,4,8"},
        {"name": "W", "sprite": "w", "pays": "0,0,20,50,100", "matchType": "Wild"},
        {"name": "S", "sprite": "s", "pays": "0,0,5", "matchType": "Scatter", "payType": "FreesSpin"},
        {"name": "X", "sprite": "x", "pays": "0,0,1", "payType": "Bonus"},
        {"name": "K", "sprite": "k", "pays": "0,0,7", "payType": "Custom"},
        {"name": "Z", "sprite": "z", "pays": "0,0,1"}
      ],
      "lines": [
        {"order": 0, "row": 1},
        {"order": 1, "row": 0},
        {"order": 2, "row": 2},
        {"order": 3, "row": 0, "path": "1,1,-1,-1"},
        {"order": 4, "row": 2, "path": "-1,-1,1,1"}
      ],
      "modes": {
        "default": {},
        "freeSpin": {"costPerLine": 0, "symbolSwaps": [{"from": "D", "to": "W"}]},
        "bonus": {"costPerLine": 2}
      }
    })");
    nlohmann::json strip = nlohmann::json::array();
    for (const char* symbol : kStrip) strip.push_back(symbol);
    machine["reels"] = nlohmann::json::array();
    // Each reel gets its own copy, so a change can edit one alone.
    for (int r = 0; r < 5; ++r) machine["reels"].push_back(strip);
    // Runs last, so the caller sees the finished machine, reels included.
    if (change) change(machine);
    return machine.dump();
}

}  // namespace TeskTest
