#include "engine/reels/reel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "engine/core/skin_templates.h"
#include "engine/core/slot_context.h"
#include "engine/core/slot_mode.h"
#include "engine/reels/reel_info.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"

namespace RavvelFramework {

bool ReelInfo::isFirstReel() const { return reel->index == 0; }
bool ReelInfo::isLastReel() const { return reel->index == static_cast<int>(reel->slot->reels.size()) - 1; }

float Reel::spacing() const { return slot->layoutRow->cellSize.y; }
float Reel::maxY() const { return -(spacing() * static_cast<float>(holders.size())); }

void Reel::Spin() {
    slot->callbacks.onReelStart.Raise(ReelInfo{this});
    searchReach_ = -1.f;  // a search cut short must not hold this spin
    const float speed = slot->currentMode()->reelMaxSpeed;
    for (SymbolHolder* holder : holders) holder->Accelerate(speed);
    isSpinning = true;
}

void Reel::Update() {
    const float bottom = maxY();
    if (!(bottom < 0.f)) return;
    const float column = -bottom;
    const float dt = Platform::Time().deltaTime();
    // A frame that carries a reel past its whole strip shows nothing a shorter one would not.
    const float farthest = column * static_cast<float>(symbols.size() + 1);
    const auto mostPasses = static_cast<int>(symbols.size()) + 2;
    // Every pass below the bottom takes the next strip entry. A long frame or
    // a fast reel may bring several passes, of several holders and of one
    // holder more than once: they take their entries in the order the holders
    // reach the bottom, as many short frames would give them.
    struct Pass {
        float at;  // the part of the frame gone by when it happens
        SymbolHolder* holder;
    };
    std::vector<Pass> passes;
    float moved = 0.f;
    for (SymbolHolder* holder : holders) {
        if (!holder->isSpinning) continue;
        const float from = holder->y();
        float travel = std::min(holder->speed * dt, farthest);
        // A forced stop must begin where its entry lands: the reel goes no further this frame.
        if (searchReach_ >= 0.f) travel = std::min(travel, searchReach_);
        moved = std::max(moved, travel);
        float y = from - travel;
        for (int n = 0; y < bottom && n < mostPasses; ++n) {
            passes.push_back({travel > 0.f ? (from - bottom + column * static_cast<float>(n)) / travel : 0.f, holder});
            y += column;
        }
        holder->SetY(y);
    }
    if (searchReach_ >= 0.f) searchReach_ = std::max(searchReach_ - moved, 0.f);
    if (isSearchingForSymbol) searchTravel_ += moved;
    std::stable_sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) { return a.at < b.at; });
    for (const Pass& pass : passes) pass.holder->SetNextItem();
}

int Reel::NextEntry(int after) const { return after + 1 < static_cast<int>(symbols.size()) ? after + 1 : 0; }

bool Reel::RowOffsetAllowed(int rowOffset) const { return !slot || (rowOffset >= 0 && rowOffset < slot->config.rows); }

int Reel::StopRows() const {
    return std::clamp(slot->currentMode()->reelStopDistance - 1, 0, std::max(slot->config.totalRows() - 2, 0));
}

bool Reel::ManipulationReachable() const {
    // Some stop shows them all: the first cell's entry is one of the strip's.
    for (int landing = 0; landing < static_cast<int>(symbols.size()); ++landing)
        if (MatchesManipulations(manipulations, landing)) return true;
    return false;
}

void Reel::Stop() {
    if (manipulations.empty()) {
        _Stop(true);
        return;
    }
    if (!ManipulationReachable()) {
        // No holder could ever match: searching would hold the round for good.
        Platform::Log::Write(
            "Forced stop of reel " + std::to_string(index) +
            (manipulations.size() == 1
                 ? std::string(" names a symbol or index its strip does not hold")
                 : " asks for " + std::to_string(manipulations.size()) + " cells its strip never shows together") +
            "; it stops freely");
        _Stop(true);
        return;
    }
    for (const Manipulation& cell : manipulations) {
        if (RowOffsetAllowed(cell.rowOffset)) continue;
        Platform::Log::Write("Forced stop of reel " + std::to_string(index) + " asks for row offset " +
                             std::to_string(cell.rowOffset) + ", not a visible row; it stops freely");
        _Stop(true);
        return;
    }
    StartRoutine("StopCoroutine", StopCoroutine());
}

void Reel::StopAt(Symbol* desiredSymbol, int rowOffset) {
    SetManipulation(desiredSymbol, 0, rowOffset);
    Stop();
}

void Reel::StopAt(int desiredSymbolIndex, int rowOffset) {
    SetManipulation(nullptr, desiredSymbolIndex, rowOffset);
    Stop();
}

void Reel::SetManipulation(Symbol* desiredSymbol, int desiredIndex, int rowOffset) {
    // A refused row leaves what was asked before.
    if (RowOffsetAllowed(rowOffset)) manipulations.clear();
    AddManipulation(desiredSymbol, desiredIndex, rowOffset);
}

void Reel::AddManipulation(Symbol* desiredSymbol, int desiredIndex, int rowOffset) {
    if (!RowOffsetAllowed(rowOffset)) {
        Platform::Log::Write("Forced stop of reel " + std::to_string(index) + " refused: row offset " +
                             std::to_string(rowOffset) + " is outside 0 to " + std::to_string(slot->config.rows - 1) +
                             " (the visible rows)");
        return;
    }
    const Manipulation cell{rowOffset, desiredIndex, desiredSymbol};
    for (Manipulation& asked : manipulations)
        if (asked.rowOffset == rowOffset) {
            asked = cell;
            return;
        }
    manipulations.push_back(cell);
}

void Reel::_Stop(bool smoothenDistance) { StartStop(PlanStop(smoothenDistance)); }

Reel::StopPlan Reel::PlanStop(bool smoothenDistance) const {
    StopPlan plan;
    plan.lastSymbol = lastSymbol;
    if (holders.empty()) return plan;
    const float s = spacing();
    const int d = StopRows();
    // Worked out on one holder and shared by all: worked out on each, rounding
    // could send two holders that straddle a row line onto one row.
    const float y = holders.front()->y();
    const int c = y >= 0.f ? 1 : 0;
    const float f = std::fmod(-y, s);
    const int m = smoothenDistance && f > s * 0.5f ? 2 : 1;
    const int k = static_cast<int>(y / s + static_cast<float>(c - d));
    const float travel = y - (s * static_cast<float>(k) - s * static_cast<float>(m));

    const std::size_t count = holders.size();
    plan.destY.resize(count);
    plan.wrapIndex.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) plan.destY[i] = s * std::nearbyint((holders[i]->y() - travel) / s);
    // Holders that sink past the bottom on the way wrap in the order they
    // reach it, lowest first, each taking the next entry; their tweens may
    // report it in any order within a frame, so the entries are given here.
    std::vector<std::size_t> lowestFirst(count);
    std::iota(lowestFirst.begin(), lowestFirst.end(), std::size_t{0});
    std::stable_sort(lowestFirst.begin(), lowestFirst.end(),
                     [this](std::size_t a, std::size_t b) { return holders[a]->y() < holders[b]->y(); });
    const float wrapLine = maxY() - slot->config.magrinBottomRow;
    for (std::size_t i : lowestFirst) {
        if (!(plan.destY[i] < wrapLine)) continue;
        plan.lastSymbol = NextEntry(plan.lastSymbol);
        plan.wrapIndex[i] = plan.lastSymbol;
    }
    return plan;
}

void Reel::StartStop(const StopPlan& plan) {
    isSearchingForSymbol = false;
    searchReach_ = -1.f;
    lastSymbol = plan.lastSymbol;
    for (std::size_t i = 0; i < holders.size(); ++i) holders[i]->Stop(plan.destY[i], plan.wrapIndex[i]);
    slot->callbacks.onReelStop.Raise(ReelInfo{this});
}

int Reel::EntryLandingOn(const StopPlan& plan, int row) const {
    const float s = spacing();
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const bool wraps = plan.wrapIndex[i] >= 0;
        const float y = wraps ? plan.destY[i] - maxY() : plan.destY[i];
        if (static_cast<int>(std::nearbyint(-y / s)) == row) return wraps ? plan.wrapIndex[i] : holders[i]->symbolIndex;
    }
    return -1;
}

bool Reel::MatchesCell(const Manipulation& cell, const std::vector<Symbol*>& strip, int stripIndex) {
    if (stripIndex < 0) return false;
    return cell.symbol ? strip[static_cast<std::size_t>(stripIndex)] == cell.symbol : stripIndex == cell.index;
}

bool Reel::MatchesManipulations(const std::vector<Manipulation>& cells, int landing) const {
    if (landing < 0 || cells.empty()) return false;
    // A row further down shows an entry further back on the strip.
    for (const Manipulation& cell : cells)
        if (!MatchesCell(cell, symbols, GetNormalizedIndex(landing + cells.front().rowOffset - cell.rowOffset)))
            return false;
    return true;
}

bool Reel::PlanShowsManipulations(const StopPlan& plan, const std::vector<Manipulation>& cells) const {
    for (const Manipulation& cell : cells)
        if (!MatchesCell(cell, symbols, EntryLandingOn(plan, slot->config.hiddenTopRows + cell.rowOffset)))
            return false;
    return true;
}

int Reel::RowsToManipulation(const std::vector<Manipulation>& cells, int landing) const {
    const int length = static_cast<int>(symbols.size());
    for (int rows = 1; rows < length; ++rows)
        if (MatchesManipulations(cells, GetNormalizedIndex(landing + rows))) return rows;
    return length;  // the entry landing now is the only match: a whole strip round
}

Platform::Routine Reel::StopCoroutine() {
    isSearchingForSymbol = true;
    searchTravel_ = 0.f;
    // The cells asked when the stop began; the search reads the first one's row.
    const std::vector<Manipulation> cells = manipulations;
    const int row = slot->config.hiddenTopRows + cells.front().rowOffset;
    const float s = spacing();
    // Far more than the search needs: the entry comes round within one strip.
    const float mostTravel = s * static_cast<float>(symbols.size() + 2);
    float travelled = 0.f;
    for (int stillFrames = 0;;) {
        // Only the stop a free one would make now: a forced stop is never
        // longer nor shorter, so it dips no further than the loader allows.
        const StopPlan free = PlanStop(true);
        if (PlanShowsManipulations(free, cells)) {
            StartStop(free);
            co_return;
        }
        // The plain stop lands the next entry on the row each time the reel
        // passes a row line; let the reel go only as far as the line where
        // it lands the wanted one, however far a frame would carry it. There
        // the free stop lands it too, on either side of the line. How far
        // past the last line the reel is comes from the plain stop's own
        // travel (the next rows and what is left of this one), so the two
        // never disagree on which side of a line the reel is.
        const StopPlan plain = PlanStop(false);
        const int landing = EntryLandingOn(plain, row);
        if (landing < 0 || holders.empty()) {
            searchReach_ = -1.f;
        } else {
            const float travel = holders.front()->y() - plain.destY.front();
            const float into = std::clamp(s * static_cast<float>(StopRows() + 1) - travel, 0.f, s);
            searchReach_ = std::max(s * static_cast<float>(RowsToManipulation(cells, landing)) - into, 0.f);
        }
        stillFrames = searchTravel_ > travelled ? 0 : stillFrames + 1;
        travelled = searchTravel_;
        if (travelled > mostTravel || stillFrames >= kMaxSearchFrames) {
            Platform::Log::Write("Forced stop of reel " + std::to_string(index) +
                                 " found no match in time; it stops freely");
            _Stop(true);
            co_return;
        }
        co_await Platform::WaitFrame{};
    }
}

void Reel::RefreshHolders() {
    for (SymbolHolder* holder : holders) holder->RefreshImage();
}

int Reel::GetNormalizedIndex(int stripIndex) const {
    const int length = static_cast<int>(symbols.size());
    if (length == 0) return 0;
    const int r = stripIndex % length;
    return r < 0 ? r + length : r;
}

void Reel::SwapSymbolAt(int stripIndex, Symbol* symbol) {
    symbols[static_cast<std::size_t>(GetNormalizedIndex(stripIndex))] = symbol;
    RefreshHolders();
}

int Reel::GetTopSymbolIndex() const {
    for (const Row* row : slot->rows) {
        if (row->isHiddenRow()) continue;
        const SymbolHolder* holder = row->holders[static_cast<std::size_t>(index)];
        return holder ? holder->symbolIndex : -1;
    }
    return -1;
}

void Reel::OnRefreshLayout(SlotContext* machine, int reelIndex) {
    slot = machine;
    index = reelIndex;
    transform().SetParent(&slot->layoutReel->transform(), false);
    symbols.assign(static_cast<std::size_t>(slot->config.symbolsPerReel), nullptr);
    holders.clear();
    Util::DestroyChildren<SymbolHolder>(*this);
    for (int k = 0; k <= slot->config.totalRows() - 2; ++k) {
        SymbolHolder& copy = Util::InstantiateAt(*slot->skinTemplates()->symbolHolder, transform());
        holders.push_back(copy.OnRefreshLayout(this, k));
    }
}

void Reel::Validate(SlotContext* machine) {
    slot = machine;
    const SkinTemplates* templates = slot->skinTemplates();
    Symbol* fallback = templates ? templates->defaultSymbol : nullptr;
    for (Symbol*& entry : symbols)
        if (!entry) entry = fallback;
    const int p = slot->config.advanced.initialReelPosition;
    const int length = static_cast<int>(symbols.size());
    if (length == 0) return;
    if (p < 0) {
        lastSymbol = Platform::Rng().Range(0, length);
    } else if (p > 0) {
        lastSymbol = p % length - 1;
    }
    for (auto it = holders.rbegin(); it != holders.rend(); ++it) (*it)->SetNextItem();
    for (SymbolHolder* holder : holders) holder->SnapToRow();
    if (!holders.empty()) lastSymbol = holders.front()->symbolIndex;
}

void Reel::RemapReferences(const Platform::CloneMap& map) {
    for (SymbolHolder*& holder : holders) map.Remap(holder);
}

}  // namespace RavvelFramework
