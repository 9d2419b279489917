#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>

#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol_manager.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::Ravvel;
using TeskTest::MachineHarness;
using Grid = RavvelFramework::Tools::Grid;

// A test machine whose modes stop over `stopDistance` rows (set in code, so
// distances a machine file may not hold are tried too), idle, with what it
// showed and how its reels rested recorded when they came to rest.
struct Forced {
    MachineHarness h;
    Grid atRest;
    std::vector<std::string> restFaults;
    std::vector<int> topIndexes;

    explicit Forced(int stopDistance = 1, int hiddenTopRows = 2, double dt = 1.0 / 60.0, float speed = 0.f) : h(1, dt) {
        const bool loaded =
            h.LoadText(TestSupport::TestMachineJson(
                           [hiddenTopRows](nlohmann::json& m) { m["config"]["hiddenTopRows"] = hiddenTopRows; }),
                       [stopDistance, speed](Ravvel& m) {
                           for (auto* mode : {&m.modes.defaultMode, &m.modes.freeSpinMode, &m.modes.bonusMode}) {
                               mode->reelStopDistance = stopDistance;
                               if (speed > 0.f) mode->reelMaxSpeed = speed;
                           }
                       });
        if (!loaded) return;
        h.machine().callbacks.onRoundInterval.AddListener([this] {
            atRest = h.VisibleGrid();
            restFaults = h.RestFaults();
            for (std::string& fault : h.StripFaults()) restFaults.push_back(std::move(fault));
            topIndexes.clear();
            for (const RavvelFramework::Reel* reel : h.machine().reels) topIndexes.push_back(reel->GetTopSymbolIndex());
        });
        h.RunUntilIdle();
    }
    bool Round() {
        h.machine().Play();
        return h.RunUntilRoundComplete();
    }
};

// Runs a callback once a frame, after the reels have moved and before the
// routines that stop them look.
class FrameWatch : public Platform::Component {
public:
    std::function<void()> onFrame;

protected:
    void Update() override {
        if (onFrame) onFrame();
    }
};

// What one forced reel did in a round.
struct ForcedReel {
    int rowOffset = 0;
    int index = -1;  // the asked strip entry; -1 when a symbol is asked
    RavvelFramework::Symbol* symbol = nullptr;
    std::int64_t searching = -1, stopping = -1, resting = -1;
    float stopFrom = 0.f;
};

std::vector<std::string> ShippedMachines() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TeskTest::RepoFile("data/machines")))
        if (entry.path().extension() == ".json") files.push_back("data/machines/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Plays `rounds` forced rounds, each reel of each round forced, to every row in turn,
// by index and every fourth round by symbol, and returns every way a reel
// went wrong: it must land its entry on the asked row, begin its stop within
// one round of its strip (at full speed) and stop as a free stop does, over
// reelStopDistance rows give or take half a row, in the stop's time.
// With `quickStopAfter` at 0 or more, each round is stopped by a press that
// many frames after its first reel starts, and must have been a quick stop.
std::vector<std::string> PlayForcedRounds(MachineHarness& h, int rounds, int quickStopAfter = -1) {
    h.SetTracing(false);
    Ravvel& m = h.machine();
    // The lines have no part in a stop; switched off, a frame of the
    // ways machine (243 lines) costs a fraction.
    for (RavvelFramework::Line* line : m.lineManager->lines) line->gameObject().SetActive(false);
    const std::size_t reelCount = m.reels.size();
    const int rows = m.config.rows;
    std::vector<ForcedReel> forced(reelCount);
    int round = -1;
    std::vector<std::string> faults;
    auto fault = [&](std::size_t r, const std::string& what) {
        faults.push_back("round " + std::to_string(round) + ", reel " + std::to_string(r) + ": " + what);
    };
    // Off again when this returns: the listeners reach the locals above.
    Platform::Connections listening;

    listening.Listen(m.callbacks.onRoundStart, [&] {
        ++round;
        for (std::size_t r = 0; r < reelCount; ++r) {
            RavvelFramework::Reel& reel = *m.reels[r];
            const int length = static_cast<int>(reel.symbols.size());
            ForcedReel wanted;
            wanted.rowOffset = (static_cast<int>(r) + round) % rows;
            // By index, and every fourth round by symbol.
            const int entry = (7 * round + 3 * static_cast<int>(r) + 1) % length;
            if (round % 4 == 3) {
                wanted.symbol = reel.symbols[static_cast<std::size_t>(entry)];
            } else {
                wanted.index = entry;
            }
            reel.SetManipulation(wanted.symbol, std::max(wanted.index, 0), wanted.rowOffset);
            forced[r] = wanted;
        }
    });
    // Frames left before the press; the round runner plays the frames, so the watch below presses.
    int pressIn = -1;
    if (quickStopAfter >= 0)
        listening.Listen(m.callbacks.onReelStart, [&](const RavvelFramework::ReelInfo& info) {
            if (info.isFirstReel()) pressIn = quickStopAfter;
        });
    listening.Listen(m.callbacks.onReelStop, [&](const RavvelFramework::ReelInfo& info) {
        ForcedReel& f = forced[static_cast<std::size_t>(info.reel->index)];
        f.stopping = h.frame();
        f.stopFrom = info.reel->holders.front()->y();
    });
    auto& watch = *h.runtime().world.CreateObject("Forced stop watch").AddComponent<FrameWatch>();
    struct StopWatching {
        FrameWatch& watch;
        ~StopWatching() { watch.onFrame = nullptr; }
    } stopWatching{watch};
    watch.onFrame = [&] {
        if (pressIn >= 0 && pressIn-- == 0) m.Play();
        for (std::size_t r = 0; r < reelCount; ++r) {
            const RavvelFramework::Reel& reel = *m.reels[r];
            ForcedReel& f = forced[r];
            if (reel.isSearchingForSymbol && f.searching < 0) f.searching = h.frame();
            if (f.stopping >= 0 && f.resting < 0 && !reel.isSpinning) f.resting = h.frame();
        }
    };
    listening.Listen(m.callbacks.onRoundInterval, [&] {
        for (std::string& rest : h.RestFaults()) faults.push_back(std::move(rest));
        for (std::string& strip : h.StripFaults()) faults.push_back(std::move(strip));
        const RavvelFramework::SlotMode& mode = *m.currentMode();
        if (quickStopAfter >= 0 && m.ReelStopTime() > Ravvel::kQuickStopTime)
            faults.push_back("round " + std::to_string(round) + " was not stopped by the press");
        for (std::size_t r = 0; r < reelCount; ++r) {
            const RavvelFramework::Reel& reel = *m.reels[r];
            ForcedReel& f = forced[r];
            if (f.resting < 0) f.resting = h.frame();  // the machine looks before the watch
            const int landed = reel.GetNormalizedIndex(reel.GetTopSymbolIndex() - f.rowOffset);
            if (f.symbol ? reel.symbols[static_cast<std::size_t>(landed)] != f.symbol : landed != f.index)
                fault(r, "row " + std::to_string(f.rowOffset) + " shows entry " + std::to_string(landed) +
                             (f.symbol ? ", not the asked symbol " + f.symbol->name()
                                       : ", not the asked " + std::to_string(f.index)));
            // One strip's travel at full speed, and the frame that starts the search.
            const double stripFrames = static_cast<double>(reel.symbols.size()) * reel.spacing() /
                                       (static_cast<double>(mode.reelMaxSpeed) * h.dt());
            const std::int64_t searched = f.searching < 0 ? 0 : f.stopping - f.searching;
            if (f.stopping < 0 || static_cast<double>(searched) > std::ceil(stripFrames) + 1.0)
                fault(r, "searched " + std::to_string(searched) + " frames; one strip takes " +
                             std::to_string(stripFrames));
            if (f.resting < 0 || static_cast<double>(f.resting - f.stopping) >
                                     std::ceil(static_cast<double>(mode.reelStopTime) / h.dt()) + 2.0)
                fault(r, "rested " + std::to_string(f.resting - f.stopping) + " frames after its stop began");
            float travel = f.stopFrom - reel.holders.front()->y();
            if (travel < 0.f) travel -= reel.maxY();  // the holder wrapped to the top on the way
            const float free = static_cast<float>(mode.reelStopDistance) * reel.spacing();
            if (!(std::abs(travel - free) < 0.5f * reel.spacing() + 0.01f))
                fault(r, "stopped over " + std::to_string(travel / reel.spacing()) + " rows");
            f = ForcedReel{f.rowOffset, f.index, f.symbol};
        }
    });

    for (int played = 0; played < rounds && faults.empty(); ++played)
        if (!h.AdvanceRound()) return faults;
    if (round + 1 < rounds) faults.push_back("only " + std::to_string(round + 1) + " rounds started");
    return faults;
}

void SetReelSpeed(Ravvel& m, float speed) {
    for (auto* mode : {&m.modes.defaultMode, &m.modes.freeSpinMode, &m.modes.bonusMode}) mode->reelMaxSpeed = speed;
}

// Every shipped machine at the shortest, an ordinary and the longest frame
// step, at its own reel speed and at the fastest (and, where frames are not
// too many, a slow one) the loader takes.
class ShippedForcedStop : public ::testing::TestWithParam<std::tuple<std::string, double>> {};

TEST_P(ShippedForcedStop, LandsOnTheAskedRowWithinOneStrip) {
    const auto& [file, dt] = GetParam();
    std::vector<float> speeds{0.f, 100000.f};
    if (dt > 0.01) speeds.push_back(500.f);
    for (const float speed : speeds) {
        SCOPED_TRACE(speed > 0.f ? "reel speed " + std::to_string(speed) : std::string("the file's reel speed"));
        MachineHarness h(11, dt);
        ASSERT_TRUE(h.LoadFile(file, [speed](Ravvel& m) {
            if (speed > 0.f) SetReelSpeed(m, speed);
        }));
        // Every reel asks every row by index, and once by symbol; more
        // rounds where frames are few.
        const int rows = h.machine().config.rows;
        for (const std::string& line : PlayForcedRounds(h, dt < 0.01 ? rows + 1 : 4 * rows)) ADD_FAILURE() << line;
    }
}

// A quick stop lands the asked cells as a timed stop does, each reel
// searching on its own: pressed as the reels start and once they turn.
TEST_P(ShippedForcedStop, QuickStopLandsOnTheAskedRowToo) {
    const auto& [file, dt] = GetParam();
    for (const int after : {1, static_cast<int>(std::ceil(1.5 / dt))}) {
        SCOPED_TRACE("pressed " + std::to_string(after) + " frames into the spin");
        MachineHarness h(17, dt);
        ASSERT_TRUE(h.LoadFile(file, [](Ravvel& m) {
            for (auto* mode : {&m.modes.defaultMode, &m.modes.freeSpinMode, &m.modes.bonusMode}) mode->quickStop = true;
        }));
        const int rows = h.machine().config.rows;
        for (const std::string& line : PlayForcedRounds(h, dt < 0.01 ? rows : 2 * rows, after)) ADD_FAILURE() << line;
    }
}

// The frame steps between and the reel speeds the loader takes, on the test
// machine (a strip of 20 rows of 150), wherever a strip's pass takes no more
// than a few thousand frames.
TEST(ForcedStop, LandsWithinOneStripAtEveryFrameStepAndSpeed) {
    for (const double dt : {1.0 / 1000.0, 1.0 / 240.0, 1.0 / 144.0, 1.0 / 60.0, 1.0 / 30.0, 0.045, 0.07, 0.1}) {
        for (const float speed : {50.f, 400.f, 2000.f, 7000.f, 23000.f, 100000.f}) {
            if (3000.0 / (static_cast<double>(speed) * dt) > 2000.0) continue;
            SCOPED_TRACE("dt " + std::to_string(dt) + ", reel speed " + std::to_string(speed));
            MachineHarness h(13, dt);
            ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson(), [speed](Ravvel& m) { SetReelSpeed(m, speed); }));
            for (const std::string& line : PlayForcedRounds(h, 4)) ADD_FAILURE() << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ForcedStop, ShippedForcedStop,
                         ::testing::Combine(::testing::ValuesIn(ShippedMachines()),
                                            ::testing::Values(1.0 / 1000.0, 1.0 / 60.0, 0.1)),
                         [](const auto& info) {
                             const std::string file = std::get<0>(info.param);
                             const std::string name = file.substr(file.rfind('/') + 1);
                             return name.substr(0, name.find('.')) + "_at_" +
                                    std::to_string(std::lround(1.0 / std::get<1>(info.param))) + "fps";
                         });

TEST(ForcedStop, LandsTheSymbolOnTheWantedRow) {
    struct Case {
        int stopDistance, rowOffset;
        const char* symbol;
    };
    // Offsets for which hiddenTopRows + rowOffset - stopDistance needs no clamping.
    const Case cases[] = {{1, 0, "S"}, {1, 1, "X"}, {1, 2, "K"}, {2, 0, "A"},
                          {2, 1, "S"}, {2, 2, "W"}, {3, 1, "X"}, {3, 2, "S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.stopDistance) + ", row " + std::to_string(c.rowOffset) + ", " +
                     c.symbol);
        Forced f(c.stopDistance);
        const std::size_t before = f.h.raises().size();
        f.h.machine().SetManipulation(c.rowOffset, std::string_view(c.symbol));
        ASSERT_TRUE(f.Round());
        ASSERT_EQ(f.atRest.size(), 3u);
        for (std::size_t reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(f.atRest[static_cast<std::size_t>(c.rowOffset)][reel], c.symbol) << "reel " << reel;
            // The strip reads upward: the top row shows rowOffset entries past a symbol found once.
            if (std::string(c.symbol) != "A") {
                EXPECT_EQ(f.topIndexes[reel], (TestSupport::StripIndexOf(c.symbol) + c.rowOffset) % 20)
                    << "reel " << reel;
            }
        }
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();

        // Each reel's stop waits for its predecessor's search, then the stop delay.
        std::vector<std::int64_t> stops;
        for (std::size_t i = before; i < f.h.raises().size(); ++i)
            if (f.h.raises()[i].text.rfind("onReelStop", 0) == 0) stops.push_back(f.h.raises()[i].frame);
        ASSERT_EQ(stops.size(), 5u);
        for (std::size_t i = 1; i < stops.size(); ++i) EXPECT_GE(stops[i] - stops[i - 1], 36) << "reel " << i;
    }
}

// Where hiddenTopRows + rowOffset - reelStopDistance is not the place of a
// holder (below 0 or past the last), or the distance is clamped by the row
// count, the symbol still lands on the asked row: what matters is where the
// stop puts each entry, wraps on the way included. Distances past the
// visible rows stop without overshoot: OutBack over so many rows would dip
// past the bottom margin.
TEST(ForcedStop, LandsOnTheWantedRowWhateverTheStopDistance) {
    struct Case {
        int hiddenTopRows, stopDistance;
    };
    const Case cases[] = {{2, 3}, {1, 2}, {1, 3}, {2, 0}, {2, 4}, {2, 5}, {2, 9}, {3, 6}};
    for (const Case& c : cases) {
        for (int rowOffset = 0; rowOffset < 3; ++rowOffset) {
            for (const char* symbol : {"S", "K"}) {
                SCOPED_TRACE(std::to_string(c.hiddenTopRows) + " hidden rows above, distance " +
                             std::to_string(c.stopDistance) + ", row " + std::to_string(rowOffset) + ", " + symbol);
                Forced f(c.stopDistance, c.hiddenTopRows);
                RavvelFramework::SlotModeManager& modes = f.h.machine().modes;
                if (c.stopDistance > 3)
                    for (auto* mode : {&modes.defaultMode, &modes.freeSpinMode, &modes.bonusMode})
                        mode->reelStopEase = Platform::Ease::OutQuart;
                Platform::Log::Capture log;
                f.h.machine().SetManipulation(rowOffset, std::string_view(symbol));
                ASSERT_TRUE(f.Round());
                ASSERT_EQ(f.atRest.size(), 3u);
                for (std::size_t reel = 0; reel < 5; ++reel)
                    EXPECT_EQ(f.atRest[static_cast<std::size_t>(rowOffset)][reel], symbol) << "reel " << reel;
                EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
                EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
            }
        }
    }
}

// At two rows a frame a reel only ever shows every other strip entry at a
// given place; the search holds the reel back at the line where the asked
// entry lands, so the entries in between are reached too.
TEST(ForcedStop, ReelsFasterThanARowAFrameStillLandEveryEntry) {
    Forced f(1, 2, 0.1, 3000.f);  // rows of 150
    const std::vector<int> indexes{3, 4, 7, 8, 11};
    for (int rowOffset = 0; rowOffset < 3; ++rowOffset) {
        SCOPED_TRACE("row " + std::to_string(rowOffset));
        Platform::Log::Capture log;
        f.h.machine().SetManipulation(rowOffset, indexes);
        ASSERT_TRUE(f.Round());
        std::vector<int> landed;
        for (int top : f.topIndexes) landed.push_back(f.h.machine().reels[0]->GetNormalizedIndex(top - rowOffset));
        EXPECT_EQ(landed, indexes);
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

// A forced stop goes no further than a free one, so the margin the loader
// checks holds for it too: with no hidden row below and the margin at the
// deepest free dip (53 units: OutBack over 3.5 rows of 150), frames that
// carry a reel more than a row must not make a stop dip deeper, wrap its
// lowest cell to the top and leave a visible row pointing at a cell that
// is not there.
TEST(ForcedStop, GoesNoFurtherThanAFreeStop) {
    nlohmann::json machine = TestSupport::SmallMachineJson();
    for (const char* mode : {"default", "freeSpin", "bonus"}) {
        machine["modes"][mode]["reelStopDistance"] = 3;
        machine["modes"][mode]["reelMaxSpeed"] = 3100;  // just over two rows a frame
    }
    machine["config"]["hiddenTopRows"] = 2;
    machine["config"]["hiddenBottomRows"] = 0;
    machine["config"]["magrinBottomRow"] = 53;
    MachineHarness h(5, 0.1);
    ASSERT_TRUE(h.LoadText(machine.dump()));
    h.SetTracing(false);
    const RavvelFramework::Ravvel& m = h.machine();
    for (int round = 0; round < 24; ++round) {
        const int rowOffset = round % 3;
        std::vector<int> asked;
        for (int reel = 0; reel < 5; ++reel) asked.push_back((round + 3 * reel) % 8);
        SCOPED_TRACE("round " + std::to_string(round) + ", row " + std::to_string(rowOffset));
        ASSERT_TRUE(h.RunUntilIdle());
        h.machine().SetManipulation(rowOffset, asked);
        h.machine().Play();
        ASSERT_TRUE(h.RunUntilState(Ravvel::State::Result));
        for (const std::string& fault : h.RestFaults()) ADD_FAILURE() << fault;
        for (const RavvelFramework::Row* row : m.rows) {
            if (row->isHiddenRow()) continue;
            for (const RavvelFramework::Reel* reel : m.reels) {
                const RavvelFramework::SymbolHolder* cell = row->holders[static_cast<std::size_t>(reel->index)];
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->y(), -reel->spacing() * static_cast<float>(row->index))
                    << "reel " << reel->index << ": visible row " << row->index << " counts a cell resting elsewhere";
            }
        }
        for (const RavvelFramework::Reel* reel : m.reels)
            EXPECT_EQ(reel->GetNormalizedIndex(reel->GetTopSymbolIndex() - rowOffset),
                      asked[static_cast<std::size_t>(reel->index)])
                << "reel " << reel->index;
    }
}

// Only the visible rows can be asked for: anything else is refused, one
// line per reel, and the round stops freely.
TEST(ForcedStop, RowOffsetOutsideTheVisibleRowsIsRefused) {
    for (int rowOffset : {-1, 3, 40}) {
        SCOPED_TRACE("row " + std::to_string(rowOffset));
        Forced f;
        Platform::Log::Capture log;
        f.h.machine().SetManipulation(rowOffset, std::string_view("S"));
        for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_TRUE(reel->manipulations.empty());
        ASSERT_EQ(log.Lines().size(), 5u);
        EXPECT_NE(log.Lines()[4].find("reel 4 refused: row offset " + std::to_string(rowOffset) + " is outside 0 to 2"),
                  std::string::npos)
            << log.Lines()[4];
        ASSERT_TRUE(f.Round());
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
    }
}

TEST(ForcedStop, ByStripIndexPerReel) {
    Forced f;
    const std::vector<int> indexes{0, 5, 10, 15, 19};
    f.h.machine().SetManipulation(0, indexes);
    ASSERT_TRUE(f.Round());
    EXPECT_EQ(f.topIndexes, indexes);
    EXPECT_TRUE(f.restFaults.empty());

    // Without a symbol the forced stop falls back to its index, 0.
    f.h.machine().SetManipulation(1, static_cast<RavvelFramework::Symbol*>(nullptr));
    ASSERT_TRUE(f.Round());
    EXPECT_EQ(f.topIndexes, std::vector<int>(5, 1));
}

TEST(ForcedStop, LastsOneRound) {
    Forced f;
    f.h.machine().SetManipulation(1, std::string_view("K"));
    ASSERT_TRUE(f.Round());
    for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_TRUE(reel->manipulations.empty());
}

TEST(ForcedStop, UnknownSymbolNameSetsNothing) {
    Forced f;
    f.h.machine().SetManipulation(1, std::string_view("NoSuchSymbol"));
    for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_TRUE(reel->manipulations.empty());
}

// A symbol or index the strip does not hold can never be met: the reel
// stops freely and says so, and the round goes on.
TEST(ForcedStop, UnreachableStopsFreelyAndLogs) {
    struct Case {
        const char* what;
        std::function<void(Ravvel&)> force;
    };
    const Case cases[] = {
        {"symbol on no strip", [](Ravvel& m) { m.SetManipulation(1, std::string_view("Z")); }},
        {"index past the strip",
         [](Ravvel& m) {
             m.SetManipulation(1, std::vector<int>{99, 99, 99, 99, 99});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forced f;
        Platform::Log::Capture log;
        c.force(f.h.machine());
        ASSERT_TRUE(f.Round());
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
        ASSERT_EQ(log.Lines().size(), 5u) << "one line per reel";
        for (int reel = 0; reel < 5; ++reel)
            EXPECT_NE(log.Lines()[static_cast<std::size_t>(reel)].find("reel " + std::to_string(reel)),
                      std::string::npos)
                << log.Lines()[static_cast<std::size_t>(reel)];
    }
}

}  // namespace

namespace {

using RavvelFramework::ForcedCell;

// Cells named by symbol: {reel, row, symbol}.
struct NamedCell {
    int reel, row;
    const char* symbol;
};

std::vector<ForcedCell> Cells(Ravvel& m, const std::vector<NamedCell>& named) {
    std::vector<ForcedCell> cells;
    for (const NamedCell& c : named) cells.push_back({c.reel, c.row, m.symbolManager->GetSymbol(c.symbol)});
    return cells;
}

// Several cells of one reel land together: the stop is the one where the
// strip shows them all (on the test strip S at 10 has C below and W two
// below; A at 0 and 16 has C below, at 4 B). A row asked twice keeps the last.
TEST(ForcedStop, SeveralCellsOfOneReelLandTogether) {
    struct Case {
        const char* what;
        std::vector<NamedCell> cells;
        // Row by row what the asked reels show; "" where nothing is asked.
        std::vector<std::vector<const char*>> shown;
    };
    const Case cases[] = {
        {"S on the top row and W on the bottom one of every reel",
         {{0, 0, "S"},
          {0, 2, "W"},
          {1, 0, "S"},
          {1, 2, "W"},
          {2, 2, "W"},
          {2, 0, "S"},
          {3, 0, "S"},
          {3, 2, "W"},
          {4, 0, "S"},
          {4, 2, "W"}},
         {{"S", "S", "S", "S", "S"}, {"C", "C", "C", "C", "C"}, {"W", "W", "W", "W", "W"}}},
        {"A over C on two reels, the others free",
         {{1, 0, "A"}, {1, 1, "C"}, {3, 1, "C"}, {3, 0, "A"}},
         {{"", "A", "", "A", ""}, {"", "C", "", "C", ""}, {"", "", "", "", ""}}},
        {"the last of two cells asked for one row",
         {{2, 1, "K"}, {2, 1, "X"}, {2, 2, "D"}},
         {{"", "", "", "", ""}, {"", "", "X", "", ""}, {"", "", "D", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forced f;
        Platform::Log::Capture log;
        f.h.machine().SetManipulation(Cells(f.h.machine(), c.cells));
        ASSERT_TRUE(f.Round());
        ASSERT_EQ(f.atRest.size(), 3u);
        for (std::size_t row = 0; row < 3; ++row)
            for (std::size_t reel = 0; reel < 5; ++reel)
                if (*c.shown[row][reel]) {
                    EXPECT_EQ(f.atRest[row][reel], c.shown[row][reel]) << "row " << row << ", reel " << reel;
                }
        EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        for (const RavvelFramework::Reel* reel : f.h.machine().reels) EXPECT_TRUE(reel->manipulations.empty());
    }
}

// Cells the strip never shows together, on a reel that does not exist or
// without a symbol are refused, one line each, and the round goes on; a
// list replaces everything asked before.
TEST(ForcedStop, CellsThatCannotLandAreRefusedOneLineEach) {
    Forced f;
    Ravvel& m = f.h.machine();
    m.SetManipulation(1, std::string_view("K"));
    Platform::Log::Capture log;
    std::vector<ForcedCell> cells = Cells(m, {{0, 0, "S"}, {0, 1, "S"}, {7, 0, "A"}});
    cells.push_back({2, 1, nullptr});
    m.SetManipulation(cells);
    for (std::size_t reel = 1; reel < 5; ++reel) EXPECT_TRUE(m.reels[reel]->manipulations.empty()) << "reel " << reel;
    ASSERT_TRUE(f.Round());
    EXPECT_TRUE(f.restFaults.empty()) << f.restFaults.front();
    const std::vector<std::string> expected{"reel 7 is outside 0 to 4", "reel 2 row 1 names no symbol",
                                            "reel 0 asks for 2 cells its strip never shows together"};
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(log.Lines()[i].find(expected[i]), std::string::npos) << log.Lines()[i];
}

}  // namespace
