#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/generator/compiled_machine.h"

namespace RavvelFramework {

// One spin of a compiled machine, judged as the simulator judges it: the
// scatters counted over the whole window, then every line that stays inside
// the visible rows with the chain rule, and on machines that ask for it the
// alternative line check. The hits are what the simulator's records give;
// only their order differs (scatters, then lines by how far they got).
//
// The first `depth` reels are tabled: for every stop combination of those
// reels the table lists the lines that still run after them and the lines
// that already ended on a hit. Most lines break early, so a spin touches
// the few that are left instead of every reel of every line; where a chain
// breaks is random, which a branch per reel would mispredict.
//
// Copies share the tables and own their scratch space: one copy per thread.
class SpinEvaluator {
public:
    using Id = CompiledMachine::Id;

    struct Pay {
        std::int32_t amount = 0;
        PayType type = PayType::Normal;
        bool hit = false;
    };

    explicit SpinEvaluator(const CompiledMachine& machine);

    int stripLength() const { return t_->length; }

    // Calls onHit(symbol, chains, pay) for each hit of the spin that shows
    // stops[0 .. reels) in `mode`.
    template <class OnHit>
    void Evaluate(int mode, const int* stops, OnHit&& onHit);
    // Calls play(evaluate) once, where evaluate(mode, stops, onHit) is
    // Evaluate fixed to this machine's shape: a loop of spins inside `play`
    // picks the shape once instead of every spin.
    template <class Play>
    void WithShape(Play&& play);

private:
    // A line of a prefix: a finished chain that hits, or one still running
    // with `ruler` after the tabled reels.
    struct Entry {
        std::uint16_t line;
        Id ruler;
        std::uint8_t chains;
    };
    // entries[first ..): `ended` finished chains, then `running` lines;
    // and the packed scatter counts of the tabled reels, where they are packed.
    // Padded to sixteen bytes so that no prefix straddles two cache lines.
    struct alignas(16) Prefix {
        std::uint32_t first = 0;
        std::uint16_t ended = 0;
        std::uint16_t running = 0;
        std::uint32_t scatters = 0;
    };
    struct ModeTables {
        // [(reel * length + stop) * rows + row]
        std::vector<Id> windows;
        // [(reel * length + stop) * scatters + j]: scatter j's cells in that column.
        std::vector<std::int32_t> scatterCells;
        std::vector<Prefix> prefixes;
        std::vector<Entry> entries;
        // [prefix * scatters + j]: scatter j's cells on the tabled reels.
        std::vector<std::int32_t> prefixScatter;
        // The same counts packed a byte per scatter, [reel * length + stop],
        // when there are at most four and no count can pass 127.
        std::vector<std::uint32_t> packedScatter;
    };
    struct Tables {
        const CompiledMachine* machine = nullptr;
        int reels = 0, rows = 0, length = 0, symbols = 0, scatters = 0, maxScatter = 0, depth = 1;
        bool alternativeLineCheck = false;
        std::array<ModeTables, 3> modes;
        // rows[line * reels + reel] of the lines that stay inside the window.
        std::vector<std::uint8_t> lineRows;
        int lineCount = 0;
        // [symbol * (reels + 1) + chains]
        std::vector<Pay> linePays;
        // [j * (maxScatter + 1) + count]
        std::vector<Pay> scatterPays;
        // Per packed byte, 128 less the count from which scatter j hits (0
        // when it never does).
        std::uint32_t scatterHitBias = 0;

        const Id* Column(int mode, int reel, int stop) const {
            return &modes[static_cast<std::size_t>(mode)]
                        .windows[static_cast<std::size_t>((reel * length + stop) * rows)];
        }
        const Pay& LinePay(int symbol, int chains) const {
            return linePays[static_cast<std::size_t>(symbol * (reels + 1) + chains)];
        }
    };

    static std::shared_ptr<const Tables> Build(const CompiledMachine& machine);
    // Refuses a chain that a cell of the next reel could lengthen, or whose
    // cells start a chain already accepted this spin.
    bool AcceptWays(int mode, const int* stops, int line, int chains, Id symbol);
    template <int kReels, int kDepth, class OnHit>
    void EvaluateShape(int mode, const int* stops, OnHit& onHit);

    std::shared_ptr<const Tables> t_;
    // Lines accepted this spin with their chain lengths.
    std::vector<std::pair<int, int>> accepted_;
    // The spin's scatter counts where they are not packed.
    std::vector<int> scatterCounts_;
};

template <class Play>
void SpinEvaluator::WithShape(Play&& play) {
    const Tables& t = *t_;
    auto shaped = [&]<int kReels, int kDepth>() {
        play([this](int mode, const int* stops, auto&& onHit) { EvaluateShape<kReels, kDepth>(mode, stops, onHit); });
    };
    // Common shapes get loops of fixed length that the compiler unrolls.
    if (t.reels == 5 && t.depth == 3) return shaped.template operator()<5, 3>();
    if (t.reels == 3 && t.depth == 3) return shaped.template operator()<3, 3>();
    shaped.template operator()<0, 0>();
}

template <class OnHit>
void SpinEvaluator::Evaluate(int mode, const int* stops, OnHit&& onHit) {
    WithShape([&](auto evaluate) { evaluate(mode, stops, onHit); });
}

// kReels and kDepth fixed at compile time, or (0) read from the tables.
template <int kReels, int kDepth, class OnHit>
void SpinEvaluator::EvaluateShape(int mode, const int* stops, OnHit& onHit) {
    const Tables& t = *t_;
    const int reels = kReels > 0 ? kReels : t.reels;
    const int depth = kDepth > 0 ? kDepth : t.depth;
    const int scatters = t.scatters;
    const auto length = static_cast<std::size_t>(t.length);
    const ModeTables& tables = t.modes[static_cast<std::size_t>(mode)];
    std::size_t prefix = 0;
    for (int r = 0; r < depth; ++r) prefix = prefix * length + static_cast<std::size_t>(stops[r]);

    const Prefix range = tables.prefixes[prefix];
    if (!tables.packedScatter.empty()) {
        // Up to four scatter counts side by side in one word, a byte each.
        std::uint32_t counts = range.scatters;
        for (int r = depth; r < reels; ++r)
            counts += tables.packedScatter[static_cast<std::size_t>(r) * length + static_cast<std::size_t>(stops[r])];
        // A byte reaches its high bit exactly when that count hits, so most spins stop here.
        if (((counts + t.scatterHitBias) & 0x80808080u) != 0) [[unlikely]] {
            for (int j = 0; j < scatters; ++j, counts >>= 8) {
                const int count = static_cast<int>(counts & 0xFFu);
                const Pay& pay = t.scatterPays[static_cast<std::size_t>(j * (t.maxScatter + 1) + count)];
                if (pay.hit) onHit(t.machine->scatters[static_cast<std::size_t>(j)], count, pay);
            }
        }
    } else if (scatters > 0) {
        int* counts = scatterCounts_.data();
        const std::int32_t* head = &tables.prefixScatter[prefix * static_cast<std::size_t>(scatters)];
        for (int j = 0; j < scatters; ++j) counts[j] = head[j];
        for (int r = depth; r < reels; ++r) {
            const std::int32_t* c =
                &tables.scatterCells[(static_cast<std::size_t>(r) * length + static_cast<std::size_t>(stops[r])) *
                                     static_cast<std::size_t>(scatters)];
            for (int j = 0; j < scatters; ++j) counts[j] += c[j];
        }
        for (int j = 0; j < scatters; ++j) {
            const int count = counts[j];
            const Pay& pay = t.scatterPays[static_cast<std::size_t>(j * (t.maxScatter + 1) + count)];
            if (pay.hit) [[unlikely]]
                onHit(t.machine->scatters[static_cast<std::size_t>(j)], count, pay);
        }
    }

    if (t.alternativeLineCheck) accepted_.clear();
    const Entry* entry = tables.entries.data() + range.first;
    // Chains that ended inside the tabled reels, on a hit.
    for (const Entry* end = entry + range.ended; entry != end; ++entry) {
        if (t.alternativeLineCheck && !AcceptWays(mode, stops, entry->line, entry->chains, entry->ruler)) continue;
        onHit(entry->ruler, static_cast<int>(entry->chains), t.LinePay(entry->ruler, entry->chains));
    }
    const Id* next = t.machine->nextRuler.data();
    const auto n = static_cast<unsigned>(t.symbols);
    const Entry* end = entry + range.running;
    // Lines still running: the rest of the reels by masks, not branches, as
    // where a chain breaks is random.
    std::array<const Id*, 256> column;
    for (int r = depth; r < reels; ++r) column[static_cast<std::size_t>(r)] = t.Column(mode, r, stops[r]);
    for (; entry != end; ++entry) {
        const std::uint8_t* rows = &t.lineRows[static_cast<std::size_t>(entry->line) * static_cast<std::size_t>(reels)];
        unsigned ruler = entry->ruler, chains = entry->chains, alive = 1;
        for (int r = depth; r < reels; ++r) {
            const unsigned after = next[column[static_cast<std::size_t>(r)][rows[r]] * n + ruler];
            alive &= static_cast<unsigned>(after != CompiledMachine::kBroken);
            chains += alive;
            ruler = alive ? after : ruler;
        }
        const Pay& pay = t.LinePay(static_cast<int>(ruler), static_cast<int>(chains));
        if (!pay.hit) continue;
        if (t.alternativeLineCheck &&
            !AcceptWays(mode, stops, entry->line, static_cast<int>(chains), static_cast<Id>(ruler)))
            continue;
        onHit(static_cast<Id>(ruler), static_cast<int>(chains), pay);
    }
}

}  // namespace RavvelFramework
