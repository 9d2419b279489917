/*
 * Turns a symbol's pay text into a table and answers matching and pay questions from it; Validate
 * must run before the pays are read.
 */
#include "engine/symbols/symbol.h"

#include <algorithm>

#include "platform/scene/clone_map.h"
#include "engine/util/util.h"

namespace RavvelFramework {

// minChains is the shortest paying chain: "0,0,5,20,100" gives 3, and a table without a nonzero
// entry leaves -1.
void Symbol::Validate() {
    pays = Util::StringToInts(_pays).value_or(std::vector<std::int32_t>{});
    minChains = -1;
    for (std::size_t i = 0; i < pays.size(); ++i) {
        if (pays[i] != 0) {
            minChains = static_cast<int>(i) + 1;
            break;
        }
    }
}

bool Symbol::CanMatch(const Symbol* symbol) const {
    if (ignoreThisRound) return false;
    if (matchType == MatchType::Scatter) return false;
    if (!symbol || symbol->matchType == MatchType::Scatter) return false;
    if (symbol == this) return true;
    if (symbol->matchType == MatchType::Wild) return true;
    return matchType == MatchType::Wild;
}

int Symbol::GetPayAmount(int chains) const {
    if (pays.empty()) return 0;
    // With five entries, a chain of 3 reads index 2 and a chain of 7 the last, index 4.
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(chains - 1, 0)), pays.size() - 1);
    return pays[index];
}

void Symbol::RemapReferences(const Platform::CloneMap& map) { map.Remap(animator); }

}  // namespace RavvelFramework
