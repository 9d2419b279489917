#include "engine/generator/symbol_log.h"

#include <algorithm>
#include <cstdint>

#include "engine/generator/report_number.h"
#include "engine/generator/symbol_gen.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/symbols/symbol.h"

namespace RavvelFramework {

void SymbolLog::LogHit(const HitInfo& info) {
    const Symbol& hit = *info.hitSymbol;
    const int pay = hit.GetPayAmount(info.hitChains);
    switch (hit.payType) {
        case PayType::Normal:
            income += pay;
            break;
        case PayType::FreesSpin:
            // Won items are owed once, by the overall log, so later spins change mode.
            if (!symbol) {
                freeSpins += pay;
                gen->gameInfo->freeSpins = WrapInt(static_cast<std::int64_t>(gen->gameInfo->freeSpins) + pay);
            }
            break;
        case PayType::Bonus:
            if (!symbol) {
                bonuses += pay;
                gen->gameInfo->bonuses = WrapInt(static_cast<std::int64_t>(gen->gameInfo->bonuses) + pay);
            }
            break;
        case PayType::Custom:
            break;
    }
    ++hits;
    ++chainMap[static_cast<std::size_t>(std::clamp(info.hitChains, 0, maxLoggedChains - 1))];
}

std::string SymbolLog::Ratio(std::int64_t a, std::int64_t b) {
    const float ratio = static_cast<float>(a) / static_cast<float>(b);
    return RoundedText(static_cast<double>(ratio), 2);
}

std::string SymbolLog::Percentage(std::int64_t a, std::int64_t b, int round) {
    if (round < 1) {
        // a × 100 / b without forming a × 100 (exact while b is below 2^63 /
        // 100): both parts truncate toward zero with the same sign, so their
        // sum is the truncated quotient.
        const std::int64_t share = b == 0 ? 0 : a / b * 100 + a % b * 100 / b;
        return std::to_string(share) + "%";
    }
    const float share = static_cast<float>(a) * 100.f / static_cast<float>(b);
    return RoundedText(static_cast<double>(share), round) + "%";
}

}  // namespace RavvelFramework
