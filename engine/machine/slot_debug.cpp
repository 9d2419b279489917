/*
 * Turns debug key presses into actions on the machine, as long as useDebugKeys is set. F1 to F5
 * preview a hit effect and F6 a line effect, both queued as machine events. F7 to F10 pick a
 * symbol and hand it to the machine's manipulation for a coming stop, while F11 and F12 credit
 * free spins or bonuses and switch the mode at once.
 */
#include "engine/machine/slot_debug.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/tween/tween_shortcuts.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

void SlotDebug::OnUpdate() {
    if (!useDebugKeys) return;
    const Platform::InputState& input = Platform::Input();
    const Platform::Key hitKeys[] = {Platform::Key::F1, Platform::Key::F2, Platform::Key::F3, Platform::Key::F4,
                                     Platform::Key::F5};
    // The chain is the key's place plus one: F3 sits at index 2 and plays a chain of 3.
    for (int chain = 1; chain <= 5; ++chain)
        if (input.GetKeyDown(hitKeys[chain - 1])) DebugHitEffect(chain);
    if (input.GetKeyDown(Platform::Key::F6)) slot->AddEvent(slot->effects.IlluminateLines(2.f, 10));
    // A full line of the best and the second paying symbol: wins of known
    // size to try the win displays on; then the symbols that open the bonus
    // round and the free spins, to try what they announce.
    if (input.GetKeyDown(Platform::Key::F7)) ForceFullLine(0);
    if (input.GetKeyDown(Platform::Key::F8)) ForceFullLine(1);
    if (input.GetKeyDown(Platform::Key::F9)) ForceRowOf(PayType::Custom);
    if (input.GetKeyDown(Platform::Key::F10)) ForceRowOf(PayType::FreesSpin);
    if (input.GetKeyDown(Platform::Key::F11)) {
        // Credited before the switch, because the panel's reaction to a mode change reads the
        // free-spin count.
        slot->AddFreeSpin(3);
        slot->SwitchMode();
    }
    if (input.GetKeyDown(Platform::Key::F12)) {
        slot->AddBonus(3);
        slot->SwitchMode();
    }
}

void SlotDebug::ForceFullLine(int rank) {
    if (!slot->symbolManager || slot->reels.empty()) return;
    const int chain = static_cast<int>(slot->reels.size());
    std::vector<Symbol*> paying;
    for (Symbol* symbol : slot->symbolManager->symbols)
        if (symbol && symbol->payType == PayType::Normal && !symbol->pays.empty()) paying.push_back(symbol);
    // Symbols are ranked by their pay for a chain across all reels. The stable sort keeps equal
    // pays in the symbol manager's order, so a rank always means the same symbol: with pays of
    // 500, 200 and 200, rank 1 is the first of the two 200s.
    std::stable_sort(paying.begin(), paying.end(),
                     [chain](const Symbol* a, const Symbol* b) { return a->GetPayAmount(chain) > b->GetPayAmount(chain); });
    // With a single paying symbol rank 1 falls outside the list, and F8 does nothing.
    if (rank < 0 || rank >= static_cast<int>(paying.size())) return;
    slot->SetManipulation(slot->config.rows / 2, paying[static_cast<std::size_t>(rank)]);
}

void SlotDebug::ForceRowOf(PayType type) {
    if (!slot->symbolManager) return;
    for (Symbol* symbol : slot->symbolManager->symbols)
        if (symbol && symbol->payType == type) {
            slot->SetManipulation(slot->config.rows / 2, symbol);
            return;
        }
}

void SlotDebug::DebugHitEffect(int chain) {
    // Hidden rows come first in the row list, so their number is the index of the first visible
    // one: with 1 hidden row that is rows[1].
    const auto topVisible = static_cast<std::size_t>(slot->config.hiddenTopRows);
    if (topVisible >= slot->rows.size()) return;
    Row& row = *slot->rows[topVisible];
    auto record = std::make_shared<HitInfo>();
    // The first cell's symbol stands for the whole chain when the effect is chosen; the other
    // cells may hold different symbols.
    record->hitSymbol = row.holders.empty() || !row.holders[0] ? nullptr : row.holders[0]->symbol();
    record->hitChains = chain;
    SymbolHitEffect* effect = slot->effects.GetHitEffect(*record);
    Platform::Sequence sequence = Platform::MakeSequence();
    // A chain of 5 on 3 reels animates 3 cells. The inner max keeps the upper bound of the clamp
    // from dropping below 1, and the outer min keeps the loop inside a row with fewer holders.
    const int cells = std::min(std::clamp(chain, 1, std::max(1, static_cast<int>(slot->reels.size()))),
                               static_cast<int>(row.holders.size()));
    for (int i = 0; i < cells; ++i) {
        SymbolHolder* holder = row.holders[static_cast<std::size_t>(i)];
        if (!holder) continue;
        if (effect) {
            sequence.Join(effect->Play(*holder, i));
            continue;
        }
        // A machine without symbol hit effects still shows which cells a
        // chain of this length covers: each gives a short punch in turn.
        Platform::Tween punch = Platform::PunchScale(holder->transform(), kPlainPunch, kPlainPunchDuration);
        // Joined tweens share one start, so the delay is what spaces them: the third cell begins
        // at 0.2 s and ends at 0.7 s.
        sequence.Join(punch.SetDelay(kPlainPunchStagger * static_cast<float>(i)));
    }
    slot->AddEvent(std::move(sequence));
}

}  // namespace RavvelFramework
