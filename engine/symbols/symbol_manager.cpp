/*
 * Collects the machine's symbol definitions, draws from them by frequency and rewrites the reel
 * strips. Validate comes first: it sets slot and fills symbols and weights, two lists that share
 * their indices. ApplySymbolMap bars swap targets from matching through ignoreThisRound, and
 * OnStartRound lifts that bar.
 */
#include "engine/symbols/symbol_manager.h"

#include <algorithm>

#include "platform/runtime/runtime.h"
#include "engine/core/skin_templates.h"
#include "engine/core/slot_context.h"
#include "engine/symbols/symbol_rules.h"

namespace RavvelFramework {

Symbol* SymbolManager::DefaultSymbol() const {
    const SkinTemplates* templates = slot ? slot->skinTemplates() : nullptr;
    return templates ? templates->defaultSymbol : nullptr;
}

void SymbolManager::Validate(SlotContext* machine) {
    slot = machine;
    // The manager's own object is switched off; its definitions still count.
    symbols = gameObject().GetComponentsInChildren<Symbol>(true);
    for (Symbol* symbol : symbols) symbol->Validate();
    SetWeights();
}

void SymbolManager::SetWeights() {
    weights.assign(symbols.size(), 0.f);
    float total = 0.f;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Weights are running totals: frequencies 50, 30 and 20 give 50, 80 and 100.
        total += symbols[i]->frequency;
        weights[i] = total;
    }
}

void SymbolManager::OnStartRound() {
    for (Symbol* symbol : symbols) symbol->ignoreThisRound = false;
}

Symbol* SymbolManager::GetSymbol(std::string_view symbolName) const {
    for (Symbol* symbol : symbols)
        if (symbol->name() == symbolName) return symbol;
    return nullptr;
}

SymbolMap SymbolManager::GetSymbolMap() const {
    SymbolMap map;
    if (!slot) return map;
    for (std::size_t i = 0; i < slot->reels.size(); ++i) map.symbols.push_back(slot->StripOf(i));
    return map;
}

void SymbolManager::ApplySymbolMap(const SymbolMap* map, const std::vector<SymbolSwapper>* swaps) {
    if (!slot) return;
    for (std::size_t i = 0; i < slot->reels.size(); ++i) {
        std::vector<Symbol*>& strip = slot->StripOf(i);
        for (std::size_t j = 0; j < strip.size(); ++j) {
            Symbol* s = strip[j];
            if (map) {
                // A strip keeps its own length; positions the map does not cover become null and
                // end up as the default symbol unless a swap fills them.
                s = i < map->symbols.size() && j < map->symbols[i].size() ? map->symbols[i][j] : nullptr;
            }
            if (swaps) s = Rules::Swapped(s, *swaps);
            if (!s) s = DefaultSymbol();
            strip[j] = s;
        }
        slot->RefreshReel(i);
    }
    // Marked only after the strips are rewritten, and even for a target that replaced nothing.
    if (swaps)
        for (const SymbolSwapper& rule : *swaps)
            if (rule.to) rule.to->ignoreThisRound = true;
}

void SymbolManager::ApplySymbolMap(const SymbolMap* map, const SymbolSwapper& swap) {
    const std::vector<SymbolSwapper> swaps{swap};
    ApplySymbolMap(map, &swaps);
}

Symbol* SymbolManager::GetRandomSymbol() const {
    if (weights.empty()) return DefaultSymbol();
    // The first total above r wins: with totals 50, 80 and 100, an r of 60 picks the second
    // symbol. A symbol of frequency 0 adds nothing to the total and is never picked.
    const float r = Platform::Rng().Range(0.f, weights.back());
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (r < weights[i]) return symbols[i];
    return DefaultSymbol();
}

void SymbolManager::Sort() {
    // Collects the definitions again and parses their pays, which the sort by pay compares.
    Validate(slot);
    if (sortMode == SortMode::None) return;
    if (sortMode == SortMode::ByName) {
        std::sort(symbols.begin(), symbols.end(),
                  [](const Symbol* a, const Symbol* b) { return a->name() < b->name(); });
    } else {
        std::sort(symbols.begin(), symbols.end(),
                  [](const Symbol* a, const Symbol* b) { return a->GetMaxPay() > b->GetMaxPay(); });
    }
    // Moving each symbol to the end in turn leaves the siblings in sorted order.
    for (Symbol* symbol : symbols) symbol->transform().SetAsLastSibling();
    // The totals still follow the order before the sort, so they are rebuilt to match symbols
    // again.
    SetWeights();
}

}  // namespace RavvelFramework
