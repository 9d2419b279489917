/*
 * Builds reel strips in two passes that share one fill position p: guaranteed copies first, then a
 * separate draw for each cell left.
 */
#include "engine/generator/strip_generation.h"

#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

std::vector<std::vector<Symbol*>> MakeNewReels(const SymbolManager& symbols, int reels, int symbolsPerReel) {
    std::vector<std::vector<Symbol*>> strips(static_cast<std::size_t>(reels),
                                             std::vector<Symbol*>(static_cast<std::size_t>(symbolsPerReel), nullptr));
    // With minimums 2 and 3 on 4 positions, the first symbol takes 0 and 1, the second 2 and 3,
    // and its third copy is dropped.
    int p = 0;
    for (Symbol* symbol : symbols.symbols)
        for (int copy = 0; copy < symbol->minCountPerReel && p < symbolsPerReel; ++copy, ++p)
            for (auto& strip : strips) strip[static_cast<std::size_t>(p)] = symbol;
    for (auto& strip : strips)
        for (int j = p; j < symbolsPerReel; ++j) strip[static_cast<std::size_t>(j)] = symbols.GetRandomSymbol();
    return strips;
}

}  // namespace RavvelFramework
