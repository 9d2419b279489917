/*
 * Turns a loaded machine into flat tables of symbol ids, and reads visible windows back out of
 * them. CompileMachine checks the reel shape first, then builds the symbol list, the strips of the
 * three modes, the lines, the scatters and the ruler table, in that order. Building strips can
 * still append symbols, so the tables sized by the symbol count have to come after it.
 */
#include "engine/generator/compiled_machine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/slot_mode.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/lines/line_path.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

namespace {

CompiledMachine::SymbolInfo Describe(const Symbol& s) {
    CompiledMachine::SymbolInfo info;
    info.name = s.name();
    // A borrowed pointer into the machine, unlike the copied pays, so it is good only while that
    // symbol lives.
    info.source = &s;
    info.pays.assign(s.pays.begin(), s.pays.end());
    info.minChains = s.minChains;
    info.matchType = s.matchType;
    info.payType = s.payType;
    return info;
}

}  // namespace

std::vector<std::vector<CompiledMachine::Id>> CompiledMachine::Window(int mode, const std::vector<int>& stops) const {
    std::vector<std::vector<Id>> window(static_cast<std::size_t>(reels),
                                        std::vector<Id>(static_cast<std::size_t>(rows)));
    for (int r = 0; r < reels; ++r) {
        const auto& strip = modes[static_cast<std::size_t>(mode)].strips[static_cast<std::size_t>(r)];
        // Stops past the end wrap, but the remainder of a negative stop stays negative, so stops
        // must be zero or more. With stripLength 5, stop 9 gives p = 4 and three rows read entries
        // 4, 0, 1.
        int p = stops[static_cast<std::size_t>(r)] % stripLength;
        for (int k = 0; k < rows; ++k) {
            window[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = strip[static_cast<std::size_t>(p)];
            if (++p == stripLength) p = 0;
        }
    }
    return window;
}

CompiledMachine CompileMachine(const Ravvel& machine) {
    CompiledMachine out;
    const SymbolManager& manager = *machine.symbolManager;
    out.reels = static_cast<int>(machine.reels.size());
    out.rows = machine.config.rows;
    out.alternativeLineCheck = machine.config.alternativeLineCheck;
    if (out.reels == 0) throw std::runtime_error("the machine has no reels");
    if (out.rows <= 0) throw std::runtime_error("the machine has no visible rows");
    out.stripLength = static_cast<int>(machine.reels[0]->symbols.size());
    for (const Reel* reel : machine.reels)
        if (static_cast<int>(reel->symbols.size()) != out.stripLength || out.stripLength == 0)
            throw std::runtime_error("the reel strips are empty or of unequal length");

    // Runs parallel to out.symbols: a symbol's index here is its id, so both lists must grow
    // together.
    std::vector<const Symbol*> known;
    for (const Symbol* s : manager.symbols) {
        known.push_back(s);
        out.symbols.push_back(Describe(*s));
    }
    auto idOf = [&](const Symbol* s) -> CompiledMachine::Id {
        // The mode's swaps have run by now, so a default symbol filled in here is not swapped
        // itself.
        if (!s && machine.skin) s = machine.skin->defaultSymbol;
        if (!s) throw std::runtime_error("a strip position holds no symbol and there is no default symbol");
        auto it = std::find(known.begin(), known.end(), s);
        if (it == known.end()) {
            known.push_back(s);
            out.symbols.push_back(Describe(*s));
            // push_back may reallocate and invalidate the iterator, so it is taken afresh.
            it = known.end() - 1;
        }
        return static_cast<CompiledMachine::Id>(it - known.begin());
    };

    // Same order as ModeIndex, since m indexes both this array and out.modes.
    const SlotMode* modes[] = {&machine.modes.defaultMode, &machine.modes.freeSpinMode, &machine.modes.bonusMode};
    const auto lineCount = static_cast<std::int64_t>(machine.lineManager->lines.size());
    for (std::size_t m = 0; m < 3; ++m) {
        CompiledMachine::Mode& mode = out.modes[m];
        mode.costPerLine = modes[m]->costPerLine;
        // Widened before multiplying, so the product is computed in 64 bits.
        mode.costPerSpin = static_cast<std::int64_t>(mode.costPerLine) * lineCount;
        for (const Reel* reel : machine.reels) {
            std::vector<CompiledMachine::Id> strip;
            strip.reserve(reel->symbols.size());
            for (const Symbol* s : reel->symbols) {
                strip.push_back(idOf(Rules::Swapped(s, modes[m]->symbolSwaps)));
            }
            mode.strips.push_back(std::move(strip));
        }
    }

    for (const Line* line : machine.lineManager->lines) {
        CompiledMachine::LineInfo info;
        info.order = line->order;
        info.rows = PathRows(line->_path, line->row, line->pathLoopMode, out.reels, 0);
        // One row outside the window on any reel makes the line invalid for good; it is still
        // stored, keeping out.lines in step with the manager's list.
        for (int row : info.rows) info.valid &= row >= 0 && row < out.rows;
        out.lines.push_back(std::move(info));
    }

    // Final count, appended symbols included. At the limit of 255 the ids run 0 to 254, leaving
    // 255 free for kBroken.
    const std::size_t n = out.symbols.size();
    // Past the limit the strips' ids may have wrapped; nothing reads them then.
    if (n > CompiledMachine::kMaxSymbols)
        throw CompiledMachine::TooLarge(std::to_string(n) + " symbols; the compiled tables hold at most " +
                                        std::to_string(CompiledMachine::kMaxSymbols));
    for (std::size_t i = 0; i < n; ++i)
        if (out.symbols[i].matchType == MatchType::Scatter) out.scatters.push_back(static_cast<CompiledMachine::Id>(i));
    // Pairs that cannot match keep this value, as the loop skips them.
    out.nextRuler.assign(n * n, CompiledMachine::kBroken);
    for (std::size_t c = 0; c < n; ++c)
        for (std::size_t h = 0; h < n; ++h) {
            // The match rule on ids; ignoreThisRound is a live-round flag
            // the simulator never sets, so it plays no part here.
            const MatchType cell = out.symbols[c].matchType, ruler = out.symbols[h].matchType;
            if (!Rules::CanMatch(cell, ruler, c == h)) continue;
            // With n = 3, cell 2 joining a chain ruled by 1 fills entry 7: 2 if the cell takes
            // over, otherwise 1.
            out.nextRuler[c * n + h] = static_cast<CompiledMachine::Id>(Rules::TakesOver(cell, ruler) ? c : h);
        }
    return out;
}

}  // namespace RavvelFramework
