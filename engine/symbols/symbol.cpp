/*
 * Fills a symbol's pay table and answers matching and pay questions through the shared rules.
 * Validate has to run first, as GetPayAmount reads the table it parses.
 */
#include "engine/symbols/symbol.h"

#include <algorithm>

#include "platform/scene/clone_map.h"
#include "engine/symbols/symbol_rules.h"
#include "engine/util/util.h"

namespace RavvelFramework {

void Symbol::Validate() {
    pays = Util::StringToInts(_pays).value_or(std::vector<std::int32_t>{});
    minChains = Rules::MinChains(pays);
}

bool Symbol::CanMatch(const Symbol* symbol) const {
    // A swap's target sits out the round of the swap (SymbolManager::ApplySymbolMap).
    if (ignoreThisRound) return false;
    if (!symbol) return false;
    return Rules::CanMatch(matchType, symbol->matchType, symbol == this);
}

// With pays 0,0,10,50,200 a chain of 3 pays 10, and a chain of 7 pays 200.
int Symbol::GetPayAmount(int chains) const { return Rules::PayAmount(pays, chains); }

void Symbol::RemapReferences(const Platform::CloneMap& map) { map.Remap(animator); }

}  // namespace RavvelFramework
