#pragma once

#include <string>
#include <vector>

namespace RavvelFramework {

class Symbol;

// The captions of symbols that pay in something other than coins.
struct PayTableCaptions {
    std::string textForFreeSpin = "Free Spin";
    std::string textForBonus = "Bonus";
    std::string textForCustom = "Custom";
};

// The cells of one symbol's pay table item, in order: chain, payout,
// chain, payout... for a coin symbol (chains up to the reel count, zero pays
// left out), or the one caption of a free-spin, bonus or custom symbol.
std::vector<std::string> PayTableCells(const Symbol& symbol, int reelCount, const PayTableCaptions& captions = {});

}  // namespace RavvelFramework
