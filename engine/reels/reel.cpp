#include "engine/reels/reel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "engine/layout/skin_manager.h"
#include "engine/machine/ravvel.h"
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
    const float speed = slot->currentMode()->reelMaxSpeed;
    for (SymbolHolder* holder : holders) holder->Accelerate(speed);
    isSpinning = true;
}

void Reel::Update() {
    const float dt = Platform::Time().deltaTime();
    const float bottom = maxY();
    for (SymbolHolder* holder : holders) {
        if (!holder->isSpinning) continue;
        float y = holder->y() - holder->speed * dt;
        if (y < bottom) {
            holder->SetNextItem();
            y -= bottom;
        }
        holder->SetY(y);
    }
}

bool Reel::ManipulationReachable() const {
    if (manipulation->symbol) return std::find(symbols.begin(), symbols.end(), manipulation->symbol) != symbols.end();
    return manipulation->index >= 0 && manipulation->index < static_cast<int>(symbols.size());
}

void Reel::Stop() {
    if (!manipulation) {
        _Stop(true);
        return;
    }
    if (!ManipulationReachable()) {
        // No holder could ever match: searching would hold the round for good.
        Platform::Log::Write("Forced stop of reel " + std::to_string(index) +
                             " names a symbol or index its strip does not hold; it stops freely");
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
    manipulation = std::make_shared<Manipulation>(Manipulation{rowOffset, desiredIndex, desiredSymbol});
}

void Reel::_Stop(bool smoothenDistance) {
    isSearchingForSymbol = false;
    const float s = spacing();
    const int d = std::clamp(slot->currentMode()->reelStopDistance - 1, 0, std::max(slot->config.totalRows() - 2, 0));
    for (SymbolHolder* holder : holders) {
        const float y = holder->y();
        const int c = y >= 0.f ? 1 : 0;
        const float f = std::fmod(-y, s);
        const int m = smoothenDistance && f > s * 0.5f ? 2 : 1;
        const int k = static_cast<int>(y / s + static_cast<float>(c - d));
        holder->Stop(s * static_cast<float>(k) - s * static_cast<float>(m));
    }
    slot->callbacks.onReelStop.Raise(ReelInfo{this});
}

Platform::Routine Reel::StopCoroutine() {
    isSearchingForSymbol = true;
    const int rowsAtRest = static_cast<int>(holders.size());
    for (int frame = 0;; ++frame) {
        std::vector<SymbolHolder*> sorted = holders;
        std::sort(sorted.begin(), sorted.end(),
                  [](const SymbolHolder* a, const SymbolHolder* b) { return static_cast<int>(b->y() - a->y()) < 0; });
        const int t =
            std::clamp(slot->config.hiddenTopRows + manipulation->rowOffset - slot->currentMode()->reelStopDistance, 0,
                       std::max(rowsAtRest - 1, 0));
        const SymbolHolder& candidate = *sorted[static_cast<std::size_t>(t)];
        const bool match = manipulation->symbol ? candidate.symbol() == manipulation->symbol
                                                : candidate.symbolIndex == manipulation->index;
        if (match || frame >= kMaxSearchFrames) {
            if (!match)
                Platform::Log::Write("Forced stop of reel " + std::to_string(index) +
                                     " found no match in time; it stops freely");
            _Stop(match ? false : true);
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

void Reel::OnRefreshLayout(Ravvel* machine, int reelIndex) {
    slot = machine;
    index = reelIndex;
    transform().SetParent(&slot->layoutReel->transform(), false);
    symbols.assign(static_cast<std::size_t>(slot->config.symbolsPerReel), nullptr);
    holders.clear();
    Util::DestroyChildren<SymbolHolder>(*this);
    for (int k = 0; k <= slot->config.totalRows() - 2; ++k) {
        SymbolHolder& copy = Util::InstantiateAt(*slot->skin->symbolHolder, transform());
        holders.push_back(copy.OnRefreshLayout(this, k));
    }
}

void Reel::Validate(Ravvel* machine) {
    slot = machine;
    Symbol* fallback = slot->skin ? slot->skin->defaultSymbol : nullptr;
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
