#pragma once

#include "engine/util/enum_names.h"

namespace RavvelFramework {

enum class HolderSortMode { DoNotSort = 0, AppearAsLastSibling = 1, AppearAsFirstSibling = 2 };
inline constexpr EnumNames<3> kHolderSortModeNames{"DoNotSort", "AppearAsLastSibling", "AppearAsFirstSibling"};

// The machine's shape and the switches other parts consult.
struct SlotConfig {
    struct AdvancedConfig {
        bool disableHiddenRows = true;
        bool skipStartupValidation = false;
        // 0 leaves the strip where it is, p > 0 puts strip index p on the
        // bottom row, p < 0 picks a random start for each reel.
        int initialReelPosition = 0;
    };

    bool autoActivate = true;
    bool autoStartRound = true;
    bool firstLineAlwaysActive = true;
    bool alternativeLineCheck = false;
    int symbolsPerReel = 20;
    int reelLength = 5;
    int rows = 3;
    int hiddenTopRows = 2;
    int hiddenBottomRows = 1;
    float magrinBottomRow = 60.f;
    HolderSortMode sortSymbolTransform = HolderSortMode::DoNotSort;
    // The first bet of a fresh ledger: whoever builds the machine scene sets
    // it to the first of the bets its panel offers.
    int startingBet = 1;
    AdvancedConfig advanced;

    int totalRows() const { return rows + hiddenTopRows + hiddenBottomRows; }
    bool isRowValid(int index) const { return index >= hiddenTopRows && index <= hiddenTopRows + rows - 1; }
};

}  // namespace RavvelFramework
