#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace TestSupport {

// A machine with one visible row per entry of `window` and one payline on the
// top row; reel r's strip repeats the column window[.][r] top to bottom, so
// every stop shows that column turned round (with one row: the very window),
// and a report's figures can be counted by hand whatever the random stream.
// `symbols` and `modes` are machine-file JSON.
inline nlohmann::json FixedStripMachineJson(const std::vector<std::vector<std::string>>& window,
                                            const nlohmann::json& symbols, const nlohmann::json& modes) {
    const std::size_t rows = window.size();
    const std::size_t reels = window.front().size();
    // One hidden row above; strips are whole repeats of the column.
    const std::size_t repeats = 2;
    nlohmann::json machine = {
        {"name", "Fixed"},
        {"skin", {{"defaultSymbol", symbols.front()["name"]}}},
        {"symbols", symbols},
        {"lines", nlohmann::json::array({{{"order", 0}, {"row", 0}}})},
        {"modes", modes},
        {"config",
         {{"reelLength", reels},
          {"rows", rows},
          {"hiddenTopRows", 1},
          {"hiddenBottomRows", 0},
          {"symbolsPerReel", rows * repeats}}},
        {"reels", nlohmann::json::array()},
    };
    for (std::size_t r = 0; r < reels; ++r) {
        nlohmann::json strip = nlohmann::json::array();
        for (std::size_t i = 0; i < repeats; ++i)
            for (std::size_t k = 0; k < rows; ++k) strip.push_back(window[k][r]);
        machine["reels"].push_back(strip);
    }
    return machine;
}

inline nlohmann::json PlainModes() {
    return nlohmann::json::parse(R"({"default": {}, "freeSpin": {"costPerLine": 0}, "bonus": {"costPerLine": 0}})");
}

}  // namespace TestSupport
