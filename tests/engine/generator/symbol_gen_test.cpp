#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/generator/compiled_machine.h"
#include "engine/generator/exact_rtp.h"
#include "engine/generator/sim_tally.h"
#include "engine/generator/spin_chunks.h"
#include "engine/generator/symbol_gen.h"
#include "engine/generator/symbol_gen_log.h"
#include "engine/symbols/symbol.h"
#include "fixtures/machines.h"
#include "fixtures/small_machine.h"

namespace {

using RavvelFramework::CompiledMachine;
using RavvelFramework::SymbolGen;
namespace SpinChunks = RavvelFramework::SpinChunks;
using TestSupport::FixedStripMachineJson;
using TestSupport::FreeModes;
using TestSupport::SmallMachine;
using json = nlohmann::json;

// Runs the fast engine on three threads and checks its report against the
// reference engine's, which is the one kept for the test to read.
struct Simulation {
    SmallMachine machine;
    SymbolGen gen;
    SymbolGen::Engine fastPlayed;

    // `tweak` sets what no machine file may hold, before either engine reads the machine.
    Simulation(const json& text, int spins, std::uint64_t seed = 1,
               SymbolGen::SortMode sort = SymbolGen::SortMode::None,
               const std::function<void(RavvelFramework::Ravvel&)>& tweak = {})
        : machine(text), gen(Tweaked(*machine.machine, tweak)) {
        SymbolGen fast(*machine.machine);
        for (SymbolGen* g : {&fast, &gen}) {
            g->setting.spinsPerTry = spins;
            g->setting.sortMode = sort;
            g->seed = seed;
        }
        fast.engine = SymbolGen::Engine::Fast;
        fast.threads = 3;
        fast.Simulate();
        fastPlayed = fast.played;
        gen.Simulate();
        EXPECT_EQ(fast.log->name, gen.log->name);
        EXPECT_EQ(fast.log->summary, gen.log->summary);
    }
    const std::string& summary() const { return gen.log->summary; }

    static RavvelFramework::Ravvel& Tweaked(RavvelFramework::Ravvel& m,
                                            const std::function<void(RavvelFramework::Ravvel&)>& tweak) {
        if (tweak) tweak(m);
        return m;
    }
};

// The rows of the symbol table, up to the blank line that ends it.
std::vector<std::string> TableRows(const std::string& summary) {
    std::istringstream in(summary.substr(summary.find("[Symbol]")));
    std::vector<std::string> rows;
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line) && !line.empty()) rows.push_back(line);
    return rows;
}

// Every spin shows A A B: ten hits of 2 x A paying 2, on one line costing 1.
TEST(SymbolGen, ReportOfAMachineCountedByHand) {
    const json symbols = json::parse(R"([
      {"name": "A", "sprite": "a", "pays": "0,2,5"},
      {"name": "B", "sprite": "b", "pays": "0,0,10"},
      {"name": "N", "sprite": "n", "pays": "0"}
    ])");
    Simulation sim(FixedStripMachineJson({{"A", "A", "B"}}, symbols, FreeModes()), 10);
    EXPECT_EQ(sim.gen.log->name, "Summary   ( Result of 10 spins )");
    EXPECT_EQ(sim.summary(),
              "Win rate:  2    ( Final balance: 10  Profit: 20  Cost: 10 )\n"
              "Hit rate:  1   ( Total Hits: 10 )\n"
              "FreeSpins:  0%   ( Total FreeSpins: 0  Cost saved: 0 )\n"
              "Bonuses:  0%   ( Total Bonuses: 0  Cost saved: 0 )\n"
              "\n"
              "[x2] 100%   ( Total Hits: 10 )\n"
              "\n"
              "[Symbol]    -    [Profit]    -    [Hits]\n"
              "\n"
              "A[4]                 100%         100%  =   [x2] 100%                               \n"
              "B[2]                 0%           0%  =                                             \n"
              "N[0]                 0%           0%  =                                             \n"
              "\n"
              "A never scored max chains[x3]\n"
              "B never scored max chains[x3]\n"
              "N never scored max chains[x3]");
}

TEST(SymbolGen, NothingHitsGivesNoChainLinesAndNotANumberShares) {
    const json symbols = json::parse(R"([
      {"name": "A", "sprite": "a", "pays": "0,0,5"},
      {"name": "B", "sprite": "b", "pays": "0,0,5", "minCountPerReel": 1}
    ])");
    Simulation sim(FixedStripMachineJson({{"A", "B", "A"}}, symbols, FreeModes()), 7);
    EXPECT_EQ(sim.summary(),
              "Win rate:  0    ( Final balance: -7  Profit: 0  Cost: 7 )\n"
              "Hit rate:  0   ( Total Hits: 0 )\n"
              "FreeSpins:  0%   ( Total FreeSpins: 0  Cost saved: 0 )\n"
              "Bonuses:  0%   ( Total Bonuses: 0  Cost saved: 0 )\n"
              "\n"
              "\n"
              "[Symbol]    -    [Profit]    -    [Hits]\n"
              "\n"
              "A[4]                 NaN%         NaN%  =                                           \n"
              "B[2]                 NaN%         NaN%  =                                           \n"
              "\n"
              "A never scored max chains[x3]");
}

// F F F wins 10 free spins; the free-spin mode swaps F away, so those spins
// win nothing, and each costs the free-spin mode's 1 instead of 3.
json FreeSpinMachine() {
    const json symbols = json::parse(R"([
      {"name": "N", "sprite": "n", "pays": "0"},
      {"name": "F", "sprite": "f", "pays": "0,0,10", "payType": "FreesSpin"}
    ])");
    const json modes = json::parse(R"({
      "default": {"costPerLine": 3},
      "freeSpin": {"costPerLine": 1, "symbolSwaps": [{"from": "F", "to": "N"}]},
      "bonus": {"costPerLine": 0}
    })");
    return FixedStripMachineJson({{"F", "F", "F"}}, symbols, modes);
}

// The free spins won are played before the run ends and counted in its spins.
TEST(SymbolGen, FreeSpinHitMakesTheNextSpinsFreeSpins) {
    struct Case {
        int spins, played, cost, freeSpins, hits;
        const char* line;
    };
    const Case cases[] = {
        {1, 11, 13, 10, 1, "FreeSpins:  90%   ( Total FreeSpins: 10  Cost saved: 20 )"},
        {11, 11, 13, 10, 1, "FreeSpins:  90%   ( Total FreeSpins: 10  Cost saved: 20 )"},
        {12, 22, 26, 20, 2, "FreeSpins:  90%   ( Total FreeSpins: 20  Cost saved: 40 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spins);
        Simulation sim(FreeSpinMachine(), c.spins);
        EXPECT_EQ(sim.gen.log->spins, c.played);
        EXPECT_EQ(sim.gen.log->name, "Summary   ( Result of " + std::to_string(c.played) + " spins )");
        EXPECT_EQ(sim.gen.log->totalCost, c.cost);
        EXPECT_EQ(sim.gen.log->freeSpins, c.freeSpins);
        EXPECT_EQ(sim.gen.log->hits, c.hits);
        EXPECT_EQ(sim.gen.log->income, 0);
        EXPECT_EQ(sim.gen.gameInfo->freeSpins, 0);
        EXPECT_NE(sim.summary().find(std::string(c.line) + "\n"), std::string::npos) << sim.summary();
        // The symbol's own log counts the hits, but only the overall log owes spins.
        EXPECT_EQ(sim.machine.Symbol("F")->log->hits, c.hits);
        EXPECT_EQ(sim.machine.Symbol("F")->log->freeSpins, 0);
    }
}

// 4096 = 11 x 372 + 4: the first chunk ends its spins with 7 free spins
// owed and plays them itself; the second chunk starts afresh with a paid spin.
TEST(SymbolGen, FreeSpinsOwedAtAChunksEndArePlayedOutByThatChunk) {
    Simulation sim(FreeSpinMachine(), SpinChunks::kSpins + 4);
    const int paid = 373 + 1, played = 11 * paid;
    EXPECT_EQ(sim.gen.log->spins, played);
    EXPECT_EQ(sim.gen.log->hits, paid);
    EXPECT_EQ(sim.gen.log->totalCost, paid * 3 + (played - paid));
}

// The ways machine with its strips cut to their first eight symbols: wilds,
// swaps and the alternative line check, at a reference engine's pace.
json ShortWaysMachine() {
    std::ifstream in(std::string(TESK_SOURCE_DIR) + "/data/machines/ways.json");
    json machine = json::parse(in);
    machine["config"]["symbolsPerReel"] = 8;
    for (auto& strip : machine["reels"]) strip.erase(strip.begin() + 8, strip.end());
    return machine;
}

// The running return of both engines, point by point, across mode changes
// (paid spins cost 3, free spins 1) and chunk ends, and on a ways machine,
// whose check each engine writes in its own form.
TEST(SymbolGen, FastAndReferenceEnginesTraceTheSameRunningReturn) {
    struct Case {
        const char* name;
        json machine;
    };
    const Case cases[] = {{"free spins", FreeSpinMachine()}, {"ways on strips of eight", ShortWaysMachine()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallMachine machine(c.machine);
        std::vector<RavvelFramework::RtpTrace> traces;
        for (SymbolGen::Engine engine : {SymbolGen::Engine::Reference, SymbolGen::Engine::Fast}) {
            SymbolGen gen(*machine.machine);
            gen.engine = engine;
            gen.threads = 3;
            gen.traceStep = 4;
            gen.setting.spinsPerTry = SpinChunks::kSpins + 30;
            gen.Simulate();
            EXPECT_EQ(gen.played, engine);
            traces.push_back(gen.trace);
        }
        ASSERT_EQ(traces[1].points.size(), traces[0].points.size());
        ASSERT_FALSE(traces[0].points.empty());
        int differing = 0;
        for (std::size_t i = 0; i < traces[0].points.size(); ++i) {
            const auto &reference = traces[0].points[i], &fast = traces[1].points[i];
            const bool same = fast.spins == reference.spins && fast.cost == reference.cost &&
                              fast.coins == reference.coins && fast.costSquared == reference.costSquared;
            if (!same && differing++ < 3)
                ADD_FAILURE() << "point " << i << ": fast " << fast.coins << " coins for " << fast.cost
                              << ", reference " << reference.coins << " for " << reference.cost;
        }
        EXPECT_EQ(differing, 0);
    }
}

// Free spins that win free spins every time never run out: each chunk gives
// up after its cap, and the report says what it dropped.
TEST(SymbolGen, AwardsThatNeverRunOutAreDroppedWithAWarning) {
    const json symbols = json::parse(R"([
      {"name": "F", "sprite": "f", "pays": "0,0,2", "payType": "FreesSpin"}
    ])");
    SmallMachine machine(FixedStripMachineJson({{"F", "F", "F"}}, symbols, FreeModes()));
    SymbolGen gen(*machine.machine);
    gen.engine = SymbolGen::Engine::Fast;
    gen.setting.spinsPerTry = 1;
    gen.Simulate();
    const std::int64_t played = 1 + SpinChunks::kMaxOwedSpins;
    EXPECT_EQ(gen.log->spins, played);
    // Every spin won 2 and used 1, so the owed count grew by one a spin.
    EXPECT_EQ(gen.log->warning, "Awards never ran out: " + std::to_string(played + 1) +
                                    " free spins and 0 bonuses still owed after " +
                                    std::to_string(SpinChunks::kMaxOwedSpins) + " extra spins were dropped");
}

// Every stop shows one scatter per reel, on rows that vary from spin to spin.
TEST(SymbolGen, ThreeScattersAnywhereAreOneHitOfChainThree) {
    const json symbols = json::parse(R"([
      {"name": "N", "sprite": "n", "pays": "0"},
      {"name": "S", "sprite": "s", "pays": "0,0,4", "matchType": "Scatter"}
    ])");
    Simulation sim(FixedStripMachineJson({{"S", "N", "N"}, {"N", "S", "N"}, {"N", "N", "S"}}, symbols, FreeModes()), 5);
    const RavvelFramework::SymbolLog& scatter = *sim.machine.Symbol("S")->log;
    EXPECT_EQ(scatter.hits, 5);
    EXPECT_EQ(scatter.chainMap[3], 5);
    EXPECT_EQ(scatter.income, 20);
    EXPECT_EQ(sim.gen.log->hits, 5);
    EXPECT_EQ(sim.gen.log->chainMap[3], 5);
    EXPECT_EQ(sim.gen.log->income, 20);
    EXPECT_EQ(sim.machine.Symbol("N")->log->count, 12);
    EXPECT_EQ(scatter.count, 6);
}

TEST(SymbolGen, WarnsOnlyUnguaranteedSymbolsThatNeverReachTheLongestChain) {
    const json symbols = json::parse(R"([
      {"name": "A", "sprite": "a", "pays": "0,0,5,10,20"},
      {"name": "B", "sprite": "b", "pays": "0,0,5,10,20"},
      {"name": "C", "sprite": "c", "pays": "0,0,5,10,20", "minCountPerReel": 1}
    ])");
    Simulation five(FixedStripMachineJson({{"A", "A", "A", "A", "A"}}, symbols, FreeModes()), 3);
    EXPECT_EQ(five.gen.log->warning, "B never scored max chains[x5]");
    EXPECT_NE(five.summary().find("[x5] 100%   ( Total Hits: 3 )\n"), std::string::npos);

    // Chains of 9 and longer share the last slot, which is then the longest chain.
    Simulation ten(FixedStripMachineJson({std::vector<std::string>(10, "A")}, symbols, FreeModes()), 3);
    EXPECT_EQ(ten.gen.log->chainMap[9], 3);
    EXPECT_EQ(ten.gen.log->warning, "B never scored max chains[x9]");
}

TEST(SymbolGen, SortsTheSymbolRows) {
    // C is in no strip, A in one, B in two and the only one that hits.
    const json symbols = json::parse(R"([
      {"name": "C", "sprite": "c", "pays": "0,0,5"},
      {"name": "A", "sprite": "a", "pays": "0,0,5"},
      {"name": "B", "sprite": "b", "pays": "0,2,5"}
    ])");
    struct Case {
        SymbolGen::SortMode sort;
        std::vector<char> order;
    };
    const Case cases[] = {
        {SymbolGen::SortMode::None, {'C', 'A', 'B'}},
        {SymbolGen::SortMode::Profit, {'B', 'C', 'A'}},
        {SymbolGen::SortMode::Hits, {'B', 'C', 'A'}},
        {SymbolGen::SortMode::Count, {'B', 'A', 'C'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sort));
        Simulation sim(FixedStripMachineJson({{"B", "B", "A"}}, symbols, FreeModes()), 4, 1, c.sort);
        const std::vector<std::string> rows = TableRows(sim.summary());
        ASSERT_EQ(rows.size(), c.order.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], c.order[i]) << rows[i];
    }
}

// Two rows of A A B: eight lines through every path each see 2 x A; under
// the alternative line check only one line per pair of first cells pays.
TEST(SymbolGen, AlternativeLineCheckPaysEachCellPathOnce) {
    const json symbols = json::parse(R"([
      {"name": "A", "sprite": "a", "pays": "0,2,5"},
      {"name": "B", "sprite": "b", "pays": "0,0,5"}
    ])");
    json machine = FixedStripMachineJson({{"A", "A", "B"}, {"A", "A", "B"}}, symbols, FreeModes());
    machine["lines"] = json::array();
    int order = 0;
    for (int r0 = 0; r0 < 2; ++r0)
        for (int r1 = 0; r1 < 2; ++r1)
            for (int r2 = 0; r2 < 2; ++r2)
                machine["lines"].push_back({{"order", order++},
                                            {"row", r0},
                                            {"path", std::to_string(r1 - r0) + "," + std::to_string(r2 - r1)},
                                            {"loopMode", "Stay"}});
    struct Case {
        bool check;
        int hits;
    };
    for (const Case& c : {Case{false, 8 * 3}, Case{true, 4 * 3}}) {
        SCOPED_TRACE(c.check);
        machine["config"]["alternativeLineCheck"] = c.check;
        Simulation sim(machine, 3);
        EXPECT_EQ(sim.gen.log->hits, c.hits);
        EXPECT_EQ(sim.gen.log->income, c.hits * 2);
        EXPECT_EQ(sim.machine.machine->config.alternativeLineCheck, c.check);
    }
}

// The strips and the swaps of the modes are left as they were.
TEST(SymbolGen, LeavesTheStripsUnchanged) {
    SmallMachine machine(FreeSpinMachine());
    std::vector<std::vector<RavvelFramework::Symbol*>> before;
    for (const auto* reel : machine.machine->reels) before.push_back(reel->symbols);
    SymbolGen gen(*machine.machine);
    gen.setting.spinsPerTry = 30;
    gen.Simulate();
    ASSERT_EQ(machine.machine->reels.size(), before.size());
    for (std::size_t r = 0; r < before.size(); ++r) EXPECT_EQ(machine.machine->reels[r]->symbols, before[r]);
}

TEST(SymbolGen, ChunkSeedsDifferByChunkAndSeed) {
    EXPECT_NE(SpinChunks::Seed(1, 0), SpinChunks::Seed(1, 1));
    EXPECT_NE(SpinChunks::Seed(1, 0), SpinChunks::Seed(2, 0));
    EXPECT_EQ(SpinChunks::Seed(5, 3), SpinChunks::Seed(5, 3));
}

// Pays and costs near 2^31 a spin: three spins pass 32 bits in every sum.
// Machine files stop far below such values, so they are set after loading.
TEST(SymbolGen, SumsPast32BitsAreReportedWhole) {
    const json symbols = json::parse(R"([
      {"name": "N", "sprite": "n", "pays": "0"},
      {"name": "A", "sprite": "a", "pays": "0,0,1"}
    ])");
    Simulation sim(FixedStripMachineJson({{"A", "A", "A"}}, symbols, FreeModes()), 3, 1, SymbolGen::SortMode::None,
                   [](RavvelFramework::Ravvel& m) {
                       RavvelFramework::Symbol* a = m.symbolManager->GetSymbol("A");
                       a->_pays = "0,0,2000000000";
                       a->Validate();
                       m.modes.defaultMode.costPerLine = 2'000'000'000;
                   });
    EXPECT_EQ(sim.summary().substr(0, sim.summary().find('\n')),
              "Win rate:  1    ( Final balance: 0  Profit: 6000000000  Cost: 6000000000 )");
    EXPECT_EQ(sim.machine.Symbol("A")->log->income, 6'000'000'000);
}

// Chunk sums that pass 2^32 only together, merged and reported: what a run
// of billions of spins gives, without playing them.
TEST(SymbolGen, TalliesPast32BitsReachTheReportWhole) {
    SmallMachine machine(FreeSpinMachine());
    const CompiledMachine compiled = RavvelFramework::CompileMachine(*machine.machine);
    std::size_t f = 0;
    while (compiled.symbols[f].name != "F") ++f;
    RavvelFramework::SimTally chunk;
    chunk.symbols.resize(compiled.symbols.size());
    chunk.spins = 1'500'000'000;
    chunk.totalCost = 4'000'000'000;
    chunk.freeSpins = 750'000'000;
    chunk.overall.income = 3'000'000'000;
    chunk.overall.hits = chunk.overall.chainMap[3] = 1'200'000'000;
    chunk.symbols[f].hits = chunk.symbols[f].chainMap[3] = 1'200'000'000;
    RavvelFramework::SimTally total;
    total.Add(chunk);
    total.Add(chunk);

    SymbolGen gen(*machine.machine);
    gen.log = std::make_unique<RavvelFramework::SymbolGenLog>(&gen);
    gen.log->Add(total, compiled);
    gen.log->ProcessResult();
    EXPECT_EQ(gen.log->name, "Summary   ( Result of 3000000000 spins )");
    const std::string& summary = gen.log->summary;
    EXPECT_EQ(summary.substr(0, summary.find("[Symbol]")),
              "Win rate:  0.75    ( Final balance: -2000000000  Profit: 6000000000  Cost: 8000000000 )\n"
              "Hit rate:  0.8   ( Total Hits: 2400000000 )\n"
              "FreeSpins:  50%   ( Total FreeSpins: 1500000000  Cost saved: 3000000000 )\n"
              "Bonuses:  0%   ( Total Bonuses: 0  Cost saved: 0 )\n"
              "\n"
              "[x3] 100%   ( Total Hits: 2400000000 )\n"
              "\n");
    EXPECT_NE(summary.find("F[0]                 0%           100%  =   [x3] 100%   "), std::string::npos) << summary;
}

// A window of `rows` x `reels` whose first `scatters` cells (row by row)
// hold S and the rest N; S pays its count from 3 up to every cell.
json ScatterGrid(std::size_t reels, std::size_t rows, std::size_t scatters) {
    std::string pays = "0,0";
    for (std::size_t count = 3; count <= reels * rows; ++count) pays += "," + std::to_string(count);
    const json symbols = {{{"name", "N"}, {"sprite", "n"}, {"pays", "0"}},
                          {{"name", "S"}, {"sprite", "s"}, {"pays", pays}, {"matchType", "Scatter"}}};
    std::vector<std::vector<std::string>> window(rows, std::vector<std::string>(reels, "N"));
    for (std::size_t cell = 0; cell < scatters; ++cell) window[cell / reels][cell % reels] = "S";
    return FixedStripMachineJson(window, symbols, FreeModes());
}

// Ten scatters S0 … S9 on a 2 x 5 window, Sj paying j + 1 for one copy.
json TenScatters() {
    json symbols = {{{"name", "N"}, {"sprite", "n"}, {"pays", "0"}}};
    std::vector<std::vector<std::string>> window(2);
    for (int j = 0; j < 10; ++j) {
        const std::string name = "S" + std::to_string(j);
        symbols.push_back({{"name", name}, {"sprite", "s"}, {"pays", std::to_string(j + 1)}, {"matchType", "Scatter"}});
        window[static_cast<std::size_t>(j / 5)].push_back(name);
    }
    return FixedStripMachineJson(window, symbols, FreeModes());
}

// `count` symbols N0 … and a wild; the window W, last N, last N pays 5.
json ManySymbols(int count) {
    json symbols = json::array();
    for (int i = 0; i < count; ++i)
        symbols.push_back({{"name", "N" + std::to_string(i)}, {"sprite", "n"}, {"pays", "0,0,5"}});
    symbols.push_back({{"name", "W"}, {"sprite", "w"}, {"pays", "0,0,50"}, {"matchType", "Wild"}});
    const std::string last = "N" + std::to_string(count - 1);
    return FixedStripMachineJson({{"W", last, last}}, symbols, FreeModes());
}

// Where the compiled tables once cut pay lists at 16 entries, numbered at
// most 250 symbols, took at most 8 scatters and counted a column's scatters
// in a byte, the fast engine, the reference and the exact count agree on a
// return counted by hand. Past what the tables hold the fast engine leaves
// the machine to the reference, whose report it would have printed.
TEST(SymbolGen, FastEngineTakesEveryMachineTheReferencePlays) {
    struct Case {
        const char* name;
        json machine;
        double rtp;
        SymbolGen::Engine played;
        bool counted;
    };
    const Case cases[] = {
        {"16 scatters on 6 x 4", ScatterGrid(6, 4, 16), 16, SymbolGen::Engine::Fast, true},
        {"17 scatters on 6 x 4", ScatterGrid(6, 4, 17), 17, SymbolGen::Engine::Fast, true},
        {"24 scatters on 6 x 4", ScatterGrid(6, 4, 24), 24, SymbolGen::Engine::Fast, true},
        {"ten scatter symbols", TenScatters(), 55, SymbolGen::Engine::Fast, true},
        {"as many symbols as the tables number", ManySymbols(CompiledMachine::kMaxSymbols - 1), 5,
         SymbolGen::Engine::Fast, true},
        {"one symbol more", ManySymbols(CompiledMachine::kMaxSymbols), 5, SymbolGen::Engine::Reference, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulation sim(c.machine, 20);
        EXPECT_EQ(sim.fastPlayed, c.played);
        EXPECT_EQ(static_cast<double>(sim.gen.log->income), c.rtp * static_cast<double>(sim.gen.log->totalCost));
        if (c.counted) {
            const auto exact = RavvelFramework::ExactRtp(RavvelFramework::CompileMachine(*sim.machine.machine));
            ASSERT_TRUE(exact.rtp);
            EXPECT_DOUBLE_EQ(*exact.rtp, c.rtp);
        } else {
            EXPECT_THROW(RavvelFramework::CompileMachine(*sim.machine.machine), CompiledMachine::TooLarge);
        }
    }
}

}  // namespace
