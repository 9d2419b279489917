#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;
class Symbol;
class SymbolHolder;

// One column of the machine: its strip and the few holders that scroll it.
class Reel : public Platform::Component {
public:
    // A pending forced cell: land `symbol` (or, without one, strip entry
    // `index`) on visible row `rowOffset`. A reel holds at most one a row;
    // its stop lands all of them together, or, when its strip never shows
    // them together, stops freely.
    struct Manipulation {
        int rowOffset = 0;
        int index = 0;
        Symbol* symbol = nullptr;
    };

    RAVVEL_HIDE int index = 0;
    RAVVEL_HIDE SlotContext* slot = nullptr;
    int lastSymbol = -1;
    std::vector<Manipulation> manipulations;
    bool isSpinning = false;
    bool isSearchingForSymbol = false;
    std::vector<Symbol*> symbols;
    std::vector<SymbolHolder*> holders;

    // How many frames a forced stop waits for a reel that does not move
    // before it gives up and stops freely.
    static constexpr int kMaxSearchFrames = 1800;

    float spacing() const;
    float maxY() const;

    void Spin();
    void Stop();
    void StopAt(Symbol* desiredSymbol, int rowOffset);
    void StopAt(int desiredSymbolIndex, int rowOffset);
    // The reel's only forced cell: replaces any asked before.
    void SetManipulation(Symbol* desiredSymbol, int desiredIndex, int rowOffset);
    // One forced cell more; replaces one asked before for the same row.
    void AddManipulation(Symbol* desiredSymbol, int desiredIndex, int rowOffset);
    void ClearManipulation() { manipulations.clear(); }
    void RefreshHolders();
    // The strip entry a wrapping holder takes after `after`.
    int NextEntry(int after) const;
    int GetNormalizedIndex(int stripIndex) const;
    void SwapSymbolAt(int stripIndex, Symbol* symbol);
    int GetTopSymbolIndex() const;
    int GetVisibleSymbolIndexAt(int indexOfRow) const { return GetTopSymbolIndex() - indexOfRow; }

    void Validate(SlotContext* machine);
    void OnRefreshLayout(SlotContext* machine, int reelIndex);
    void _Stop(bool smoothenDistance);

protected:
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    // Forced stops name a visible row: 0 to rows - 1.
    bool RowOffsetAllowed(int rowOffset) const;
    // Rows a free stop adds to the row line below each holder: reelStopDistance - 1, as far as the rows allow.
    int StopRows() const;
    // Where a stop begun now would leave each holder, in list order.
    struct StopPlan {
        std::vector<float> destY;
        // The strip entry a holder takes when it wraps on the way; -1 when it does not wrap.
        std::vector<int> wrapIndex;
        int lastSymbol = -1;
    };
    // The stop that `_Stop` makes.
    StopPlan PlanStop(bool smoothenDistance) const;
    void StartStop(const StopPlan& plan);
    // The strip entry that `plan` leaves on `row`; -1 when no holder lands there.
    int EntryLandingOn(const StopPlan& plan, int row) const;
    static bool MatchesCell(const Manipulation& cell, const std::vector<Symbol*>& strip, int stripIndex);
    // Whether `cells` all show when `landing` lands on the row of the first
    // (the rows below it show the entries before it).
    bool MatchesManipulations(const std::vector<Manipulation>& cells, int landing) const;
    // Whether `plan` lands every one of `cells` on its row.
    bool PlanShowsManipulations(const StopPlan& plan, const std::vector<Manipulation>& cells) const;
    // Rows the reel goes, from where the plain stop lands `landing` on the
    // first cell's row, until it lands the wanted cells: 1 to the strip's length.
    int RowsToManipulation(const std::vector<Manipulation>& cells, int landing) const;
    Platform::Routine StopCoroutine();
    // Whether the forced cells can ever be met by this strip.
    bool ManipulationReachable() const;

    // While a forced stop waits: how much further the reel may go before
    // the stop must begin; negative when nothing holds it back.
    float searchReach_ = -1.f;
    // How far the reel has gone since the forced stop began to wait.
    float searchTravel_ = 0.f;
};

}  // namespace RavvelFramework
