/*
 * Turns a machine's states, modes, hits and visible symbols into the words and lines the tools
 * print, and reads a spin mode back from its option word. State, mode and pay type names come from
 * name tables defined with the engine's types, while the option words have their own table here.
 * Nothing is kept between calls. A grid is shown in two steps: VisibleGrid copies the symbol names
 * out of the machine, and GridText joins them, so a grid still reads the same after the reels have
 * moved on.
 */
#include "engine/tools/machine_text.h"

#include <array>

#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"

namespace RavvelFramework::Tools {

namespace {

struct SpinOption {
    std::string_view name;
    SlotMode::SpinMode mode;
};
// Lookup and listing both walk this table, so a new entry is accepted and offered at once, in this
// order.
constexpr std::array<SpinOption, 4> kSpinOptions{{{"auto", SlotMode::SpinMode::AutoStop},
                                                  {"stop-all", SlotMode::SpinMode::ManualStopAll},
                                                  {"stop-one", SlotMode::SpinMode::ManualStopOne},
                                                  {"start-one", SlotMode::SpinMode::ManualStartOne}}};

}  // namespace

std::string_view StateName(Ravvel::State state) { return NameOf(Ravvel::kStateNames, state); }
std::string_view SpinModeName(SlotMode::SpinMode mode) { return NameOf(SlotMode::kSpinModeNames, mode); }
std::string_view PayTypeName(PayType type) { return NameOf(kPayTypeNames, type); }

std::string_view ModeName(const Ravvel& machine, const SlotMode* mode) { return machine.modes.NameOf(mode); }

std::optional<SlotMode::SpinMode> SpinModeFromOption(std::string_view option) {
    for (const SpinOption& o : kSpinOptions)
        if (o.name == option) return o.mode;
    // The match is exact and case-sensitive: "Auto" ends here with no mode.
    return std::nullopt;
}

std::vector<std::string> SpinModeOptions() {
    std::vector<std::string> names;
    for (const SpinOption& o : kSpinOptions) names.emplace_back(o.name);
    return names;
}

std::string HitText(const HitInfo& hit) {
    std::string text = hit.line ? "line " + std::to_string(hit.line->order) : std::string("scatter");
    text += ' ';
    text += hit.hitSymbol ? hit.hitSymbol->name() : std::string("-");
    text += " x" + std::to_string(hit.hitChains) + " pays " + std::to_string(hit.payout);
    if (hit.hitSymbol) {
        text += ' ';
        text += PayTypeName(hit.hitSymbol->payType);
    }
    return text;
}

Grid VisibleGrid(const Ravvel& machine) {
    Grid grid;
    for (const Row* row : machine.rows) {
        // A hidden row leaves no empty entry, so an index into the grid is not an index into
        // machine.rows.
        if (row->isHiddenRow()) continue;
        std::vector<std::string>& cells = grid.emplace_back();
        for (const SymbolHolder* holder : row->holders) {
            const Symbol* symbol = holder ? holder->symbol() : nullptr;
            // The dash keeps later cells in their own reel's column.
            cells.push_back(symbol ? symbol->name() : std::string("-"));
        }
    }
    return grid;
}

std::string GridText(const Grid& grid) {
    std::string text;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        if (r > 0) text += " / ";
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            if (c > 0) text += ' ';
            text += grid[r][c];
        }
    }
    return text;
}

}  // namespace RavvelFramework::Tools
