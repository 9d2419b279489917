/*
 * Decides whether one payline or one scatter symbol hits in a round. ProcessHitCheck gathers the
 * holders, counts the chain or the scatters, and hands a hit to the machine. Line chains may also
 * have to pass the alternative check, which compares them with chains accepted earlier, so there
 * the order in which lines are checked matters.
 */
#include "engine/lines/hit_info.h"

#include <algorithm>

#include "engine/core/slot_context.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_rules.h"

namespace RavvelFramework {

bool HitInfo::isLineEnabled() const { return line && line->isLineEnabled(); }

bool HitInfo::isHit() const {
    if (!_isHit) return false;
    return (hitSymbol && hitSymbol->matchType == MatchType::Scatter) || isLineEnabled();
}

bool HitInfo::ProcessHitCheck() {
    // A record is evaluated once, so a second call cannot report the same hit to the machine
    // again. That call returns false even when the first one found a hit.
    if (isProcessed_) return false;
    isProcessed_ = true;
    if (line) {
        auto onPath = line->GetHoldersOnPath();
        if (!onPath) return false;
        holders = std::move(*onPath);
        if (holders.size() != slot_->reels.size()) return false;
        ParseChains(&holders);
    } else {
        for (SymbolHolder* holder : slot_->GetVisibleHolders()) {
            if (holder && holder->symbol() == hitSymbol) {
                ++hitChains;
                hitHolders.push_back(holder);
            }
        }
        holders = hitHolders;
        DecideScatterHit();
    }
    if (isHit()) slot_->ProcessHit(*this);
    return isHit();
}

void HitInfo::DecideScatterHit() { _isHit = hitSymbol && Rules::IsHit(hitSymbol->minChains, hitChains); }

void HitInfo::ParseChains(const std::vector<SymbolHolder*>* refHolders) {
    std::vector<Symbol*> symbols(slot_->reels.size(), nullptr);
    for (std::size_t i = 0; i < symbols.size() && i < holders.size(); ++i)
        symbols[i] = holders[i] ? holders[i]->symbol() : nullptr;
    ParseChains(symbols, refHolders);
}

// Only an unbroken run from the first reel counts: A A B A, where B does not match A, gives 2. The
// count adds to hitChains, so a record parsed again needs Reset first.
void HitInfo::ParseChains(const std::vector<Symbol*>& symbols, const std::vector<SymbolHolder*>* refHolders) {
    bool broken = false;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i == 0) hitSymbol = symbols[0];
        Symbol* cell = symbols[i];
        if (!broken && cell && cell->CanMatch(hitSymbol)) {
            if (Rules::TakesOver(cell->matchType, hitSymbol->matchType)) hitSymbol = cell;
            ++hitChains;
            if (refHolders) hitHolders.push_back((*refHolders)[i]);
        } else {
            broken = true;
        }
    }
    if (!hitSymbol || !Rules::IsHit(hitSymbol->minChains, hitChains)) return;
    const bool alternative = slot_ && slot_->config.alternativeLineCheck;
    if (alternative && !ValidateAlternativeLine()) return;
    _isHit = true;
    // The list keeps the address of hitHolders, not a copy, so this record must outlive its entry.
    if (alternative) slot_->lineManager->allHitHolders.push_back(&hitHolders);
}

bool HitInfo::ValidateAlternativeLine() const {
    const std::size_t n = hitHolders.size();
    // A chain of 3 on 5 reels looks at index 3, the fourth reel, in each visible row; a chain over
    // all reels has no next one to test.
    if (static_cast<int>(n) < slot_->config.reelLength) {
        for (const Row* row : slot_->rows) {
            if (row->isHiddenRow() || n >= row->holders.size()) continue;
            const SymbolHolder* next = row->holders[n];
            if (next && next->symbol() && next->symbol()->CanMatch(hitSymbol)) return false;
        }
    }
    for (const std::vector<SymbolHolder*>* other : slot_->lineManager->allHitHolders) {
        if (other == &hitHolders || other->size() < n) continue;
        if (std::equal(hitHolders.begin(), hitHolders.end(), other->begin())) return false;
    }
    return true;
}

}  // namespace RavvelFramework
