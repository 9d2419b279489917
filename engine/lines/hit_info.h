#pragma once

#include <memory>
#include <vector>

#include "platform/tween/sequence.h"

namespace RavvelFramework {

class Line;
class SlotContext;
class Symbol;
class SymbolHolder;

// One evaluation record of a round: a payline's chain or a scatter's count.
// Records are shared: a display in progress keeps its record alive.
class HitInfo : public std::enable_shared_from_this<HitInfo> {
public:
    HitInfo() = default;
    HitInfo(SlotContext* machine, Line* payline, Symbol* symbol) : line(payline), hitSymbol(symbol), slot_(machine) {}

    std::vector<SymbolHolder*> holders;
    std::vector<SymbolHolder*> hitHolders;
    Platform::Sequence sequence;
    Line* line = nullptr;
    Symbol* hitSymbol = nullptr;
    int hitChains = 0;
    int payout = 0;

    bool isHit() const;
    bool isLineEnabled() const;
    bool isProcessed() const { return isProcessed_; }

    bool ProcessHitCheck();
    void ParseChains(const std::vector<SymbolHolder*>* refHolders);
    void ParseChains(const std::vector<Symbol*>& symbols, const std::vector<SymbolHolder*>* refHolders);
    bool ValidateAlternativeLine() const;
    // A scatter record's verdict from its count: a hit from minChains on, never without a pay.
    void DecideScatterHit();
    void Reset() {
        _isHit = false;
        hitChains = 0;
    }

private:
    SlotContext* slot_ = nullptr;
    bool isProcessed_ = false;
    bool _isHit = false;
};

}  // namespace RavvelFramework
