/*
 * Turns one symbol's pays into the strings of its pay table entry, with the pay type choosing
 * between a single caption and number pairs.
 */
#include "engine/paytable/pay_table_cells.h"

#include "engine/symbols/symbol.h"

namespace RavvelFramework {

std::vector<std::string> PayTableCells(const Symbol& symbol, int reelCount, const PayTableCaptions& captions) {
    switch (symbol.payType) {
        case PayType::FreesSpin:
            return {captions.textForFreeSpin};
        case PayType::Bonus:
            return {captions.textForBonus};
        case PayType::Custom:
            return {captions.textForCustom};
        case PayType::Normal:
            break;
    }
    std::vector<std::string> cells;
    // Chain c is stored at pays[c - 1]: with pays 0, 0, 10 and five reels, the cells start at
    // chain 3 and end there.
    for (int c = 1; c <= reelCount && c <= static_cast<int>(symbol.pays.size()); ++c) {
        if (symbol.pays[static_cast<std::size_t>(c - 1)] == 0) continue;
        cells.push_back(std::to_string(c));
        cells.push_back(std::to_string(symbol.GetPayAmount(c)));
    }
    return cells;
}

}  // namespace RavvelFramework
