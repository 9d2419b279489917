/*
 * Builds the read-only tables from which a spin is judged, and holds the check that thins out hits
 * under the alternative line rule. Build flattens the valid lines and the pays, then makes each
 * mode's windows and, for every stop combination of the first `depth` reels, the list of lines
 * worth following. EvaluateShape in the header reads all this by index arithmetic without bounds
 * checks, so layouts and prefix numbering must change in both places together. Machines over the
 * size limits throw TooLarge before any mode's tables are built.
 */
#include "engine/generator/spin_evaluator.h"

#include <algorithm>
#include <stdexcept>

namespace RavvelFramework {

namespace {

// Prefix tables beyond this many stop combinations or entries cost more to
// build and keep in cache than they save.
constexpr std::size_t kMaxPrefixes = 1u << 16;
constexpr std::size_t kMaxPrefixCells = std::size_t{1} << 21;
// Even one tabled reel lists every line at every stop: past this many
// entries (64 MB a mode) the machine is left to the reference engine.
constexpr std::size_t kMaxEntries = std::size_t{1} << 24;

SpinEvaluator::Pay PayOf(const CompiledMachine::SymbolInfo& s, int chains) {
    SpinEvaluator::Pay pay;
    pay.hit = s.IsHit(chains);
    pay.amount = s.PayAmount(chains);
    pay.type = s.payType;
    return pay;
}

}  // namespace

// scatterCounts_ takes its size from the tables, so t_ must stay declared before it.
SpinEvaluator::SpinEvaluator(const CompiledMachine& machine)
    : t_(Build(machine)), scatterCounts_(static_cast<std::size_t>(t_->scatters)) {}

std::shared_ptr<const SpinEvaluator::Tables> SpinEvaluator::Build(const CompiledMachine& m) {
    auto t = std::make_shared<Tables>();
    // Kept as a pointer and read during spins, so the machine must outlive the evaluator and all
    // its copies.
    t->machine = &m;
    t->reels = m.reels;
    t->rows = m.rows;
    t->length = m.stripLength;
    t->symbols = static_cast<int>(m.symbols.size());
    t->scatters = static_cast<int>(m.scatters.size());
    // The same scatter could fill every visible cell, so this is the highest count a pay is needed
    // for.
    t->maxScatter = m.reels * m.rows;
    t->alternativeLineCheck = m.alternativeLineCheck;
    // Chains and rows are kept in a byte, lines in 16 bits.
    if (t->reels > 255 || t->rows > 255 || m.lines.size() > 65535)
        throw CompiledMachine::TooLarge(std::to_string(t->reels) + " reels, " + std::to_string(t->rows) + " rows and " +
                                        std::to_string(m.lines.size()) + " lines are more than the tables hold");

    for (const auto& line : m.lines) {
        // From here on a line number counts valid lines only and can differ from the index in the
        // machine.
        if (!line.valid) continue;
        for (int r = 0; r < t->reels; ++r)
            t->lineRows.push_back(static_cast<std::uint8_t>(line.rows[static_cast<std::size_t>(r)]));
        ++t->lineCount;
    }
    if (static_cast<std::size_t>(t->length) * static_cast<std::size_t>(t->lineCount) > kMaxEntries)
        throw CompiledMachine::TooLarge(std::to_string(t->lineCount) + " lines on strips of " +
                                        std::to_string(t->length) + " are more than the tables hold");
    // Zero chains is included, so each symbol takes reels + 1 entries, the stride LinePay uses.
    for (const auto& s : m.symbols)
        for (int c = 0; c <= t->reels; ++c) t->linePays.push_back(PayOf(s, c));

    for (std::size_t j = 0; j < m.scatters.size(); ++j) {
        const auto& symbol = m.symbols[m.scatters[j]];
        for (int c = 0; c <= t->maxScatter; ++c) t->scatterPays.push_back(PayOf(symbol, c));
        // Hits are monotonic in the count: from minChains on.
        const int from = symbol.minChains < 0 ? 128 : std::max(symbol.minChains, 0);
        // With minChains 3 the bias is 125: a count of 2 gives 127 and leaves the high bit clear,
        // a count of 3 gives 128 and sets it. Packed counts stay at 127 or less, so a byte never
        // passes 255 and carries into its neighbour. A scatter that never hits keeps bias 0.
        if (j < 4 && from <= 127) t->scatterHitBias |= static_cast<std::uint32_t>(128 - from) << (8 * j);
    }

    std::size_t prefixes = static_cast<std::size_t>(t->length);
    // Tables one more reel while both limits hold. Strips of 30 with 20 lines go from 30 to 900 to
    // 27000 prefixes; 810000 would pass the first limit, so the depth is 3.
    while (t->depth < t->reels && prefixes * static_cast<std::size_t>(t->length) <= kMaxPrefixes &&
           prefixes * static_cast<std::size_t>(t->length) * static_cast<std::size_t>(std::max(t->lineCount, 1)) <=
               kMaxPrefixCells) {
        prefixes *= static_cast<std::size_t>(t->length);
        ++t->depth;
    }

    const auto n = static_cast<std::size_t>(t->symbols);
    for (std::size_t mode = 0; mode < 3; ++mode) {
        ModeTables& tables = t->modes[mode];
        // Modes often share strips (no swaps): their tables are the same.
        bool shared = false;
        for (std::size_t earlier = 0; earlier < mode && !shared; ++earlier)
            if (m.modes[earlier].strips == m.modes[mode].strips) {
                tables = t->modes[earlier];
                shared = true;
            }
        if (shared) continue;
        tables.windows.resize(static_cast<std::size_t>(t->reels * t->length * t->rows));
        tables.scatterCells.assign(static_cast<std::size_t>(t->reels * t->length * t->scatters), 0);
        for (int r = 0; r < t->reels; ++r) {
            const auto& strip = m.modes[mode].strips[static_cast<std::size_t>(r)];
            for (int p = 0; p < t->length; ++p)
                for (int k = 0; k < t->rows; ++k) {
                    // Rows read the strip downward in rising order, wrapping.
                    const Id id = strip[static_cast<std::size_t>((p + k) % t->length)];
                    const auto column = static_cast<std::size_t>(r * t->length + p);
                    tables.windows[column * static_cast<std::size_t>(t->rows) + static_cast<std::size_t>(k)] = id;
                    for (int j = 0; j < t->scatters; ++j)
                        if (m.scatters[static_cast<std::size_t>(j)] == id)
                            ++tables.scatterCells[column * static_cast<std::size_t>(t->scatters) +
                                                  static_cast<std::size_t>(j)];
                }
        }

        std::vector<int> stops(static_cast<std::size_t>(t->reels), 0);
        tables.prefixes.reserve(prefixes);
        tables.prefixScatter.assign(prefixes * static_cast<std::size_t>(t->scatters), 0);
        std::vector<Entry> running;
        for (std::size_t prefix = 0; prefix < prefixes; ++prefix) {
            // Splits the prefix number into stops with the last tabled reel as the lowest digit,
            // the reverse of how EvaluateShape forms it: on strips of 10, prefix 123 means stops
            // 1, 2 and 3.
            for (std::size_t rest = prefix, r = static_cast<std::size_t>(t->depth); r-- > 0;) {
                stops[r] = static_cast<int>(rest % static_cast<std::size_t>(t->length));
                rest /= static_cast<std::size_t>(t->length);
            }
            for (int r = 0; r < t->depth; ++r)
                for (int j = 0; j < t->scatters; ++j)
                    tables
                        .prefixScatter[prefix * static_cast<std::size_t>(t->scatters) + static_cast<std::size_t>(j)] +=
                        tables.scatterCells[static_cast<std::size_t>(
                            (r * t->length + stops[static_cast<std::size_t>(r)]) * t->scatters + j)];
            Prefix range;
            range.first = static_cast<std::uint32_t>(tables.entries.size());
            // Running lines are gathered apart so that the finished ones lie together in front of
            // them, as the two counts of a Prefix require.
            running.clear();
            for (int line = 0; line < t->lineCount; ++line) {
                const std::uint8_t* rows = &t->lineRows[static_cast<std::size_t>(line * t->reels)];
                // The first cell is the starting ruler and is then checked against itself in the
                // loop, so a symbol whose own entry is kBroken ends the line with zero chains.
                int ruler = t->Column(static_cast<int>(mode), 0, stops[0])[rows[0]];
                int chains = 0;
                bool ended = false;
                for (; chains < t->depth; ++chains) {
                    const Id cell = t->Column(static_cast<int>(mode), chains,
                                              stops[static_cast<std::size_t>(chains)])[rows[chains]];
                    // The row is the cell met, the column the ruler so far. The result may be a
                    // different symbol, and later reels are then checked against that one.
                    const Id after = m.nextRuler[static_cast<std::size_t>(cell) * n + static_cast<std::size_t>(ruler)];
                    if (after == CompiledMachine::kBroken) {
                        ended = true;
                        break;
                    }
                    ruler = after;
                }
                // A chain over every reel has nowhere left to run.
                ended |= chains == t->reels;
                const Entry entry{static_cast<std::uint16_t>(line), static_cast<Id>(ruler),
                                  static_cast<std::uint8_t>(chains)};
                // A running line is kept even if it doesn't hit yet, since later reels may
                // lengthen it. A finished line that doesn't hit can never pay and is dropped.
                if (!ended)
                    running.push_back(entry);
                else if (t->LinePay(ruler, chains).hit)
                    tables.entries.push_back(entry);
            }
            range.ended = static_cast<std::uint16_t>(tables.entries.size() - range.first);
            range.running = static_cast<std::uint16_t>(running.size());
            tables.entries.insert(tables.entries.end(), running.begin(), running.end());
            tables.prefixes.push_back(range);
        }
        // Four bytes fit one word, and totals up to 127 let whole words be added reel by reel
        // without a carry. Otherwise packedScatter stays empty, which is how EvaluateShape knows
        // to use the plain counts.
        if (t->scatters > 0 && t->scatters <= 4 && t->maxScatter <= 127) {
            auto pack = [&](const std::int32_t* counts) {
                std::uint32_t word = 0;
                // Going from the last scatter down puts scatter 0 in the lowest byte: counts 1, 0
                // and 2 become 0x020001.
                for (int j = t->scatters; j-- > 0;) word = word << 8 | static_cast<std::uint32_t>(counts[j]);
                return word;
            };
            for (std::size_t column = 0; column < static_cast<std::size_t>(t->reels * t->length); ++column)
                tables.packedScatter.push_back(
                    pack(&tables.scatterCells[column * static_cast<std::size_t>(t->scatters)]));
            for (std::size_t prefix = 0; prefix < prefixes; ++prefix)
                tables.prefixes[prefix].scatters =
                    pack(&tables.prefixScatter[prefix * static_cast<std::size_t>(t->scatters)]);
        }
    }
    return t;
}

bool SpinEvaluator::AcceptWays(int mode, const int* stops, int line, int chains, Id symbol) {
    const Tables& t = *t_;
    const auto n = static_cast<std::size_t>(t.symbols);
    // Any visible cell of the next reel counts here, not just the one on this line. A chain over
    // all reels has no next reel to look at.
    if (chains < t.reels) {
        const Id* next = t.Column(mode, chains, stops[chains]);
        for (int k = 0; k < t.rows; ++k)
            if (t.machine->nextRuler[static_cast<std::size_t>(next[k]) * n + symbol] != CompiledMachine::kBroken)
                return false;
    }
    const std::uint8_t* rows = &t.lineRows[static_cast<std::size_t>(line * t.reels)];
    for (const auto& [other, otherChains] : accepted_)
        if (otherChains >= chains &&
            std::equal(rows, rows + chains, &t.lineRows[static_cast<std::size_t>(other * t.reels)]))
            return false;
    // Later lines of the same spin are compared with this one, so the order of calls decides which
    // of two equal chains is reported.
    accepted_.emplace_back(line, chains);
    return true;
}

}  // namespace RavvelFramework
