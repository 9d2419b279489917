#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/coin_flight.h"
#include "platform/ui/text.h"

namespace {

using namespace Platform;

struct Sky {
    Runtime runtime{1};
    Transform* layer = nullptr;
    std::vector<std::pair<int, int>> landings;

    Sky() {
        World::BuildScope build(runtime.world);
        layer = &runtime.world.CreateObject("Layer").transform();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60);
    }
    int Flying() const { return static_cast<int>(layer->childCount()); }
};

// Every coin leaves, lands in turn and is gone; the last lands on time.
TEST(CoinFlight, EachCoinLandsInTurnAndIsGone) {
    Sky sky;
    CoinFlight look;
    look.coins = 5;
    look.flightTime = 0.5f;
    look.stagger = 0.1f;
    FlyCoins(sky.runtime.world, *sky.layer, {100.f, 100.f}, {900.f, 700.f}, look,
             [&sky](int landed, int count) { sky.landings.emplace_back(landed, count); });
    EXPECT_EQ(sky.Flying(), 5);
    sky.Frames(25);  // 0.42 s: none has arrived
    EXPECT_TRUE(sky.landings.empty());
    sky.Frames(30 + 24 + 3);  // past 0.9 s, the last landing
    const std::vector<std::pair<int, int>> expected{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(sky.landings, expected);
    sky.runtime.world.EndFrame();
    EXPECT_EQ(sky.Flying(), 0);
    EXPECT_FLOAT_EQ(look.LastLanding(), 0.9f);
}

// Coins in the air go with their layer: nothing is heard of them, nothing crashes.
TEST(CoinFlight, ALayerGoneMidFlightTakesItsCoins) {
    Sky sky;
    CoinFlight look;
    look.coins = 4;
    FlyCoins(sky.runtime.world, *sky.layer, {0.f, 0.f}, {500.f, 500.f}, look,
             [&sky](int landed, int count) { sky.landings.emplace_back(landed, count); });
    sky.Frames(10);
    sky.runtime.world.Destroy(sky.layer->gameObject());
    sky.Frames(120);
    EXPECT_TRUE(sky.landings.empty());
}

// The read-out's steps as coins land: each brings its share, the last the rest.
TEST(CoinFlight, TheCountClimbsByTheCoinsLanded) {
    const struct {
        long long before, after;
        int landed, count;
        long long shown;
    } cases[] = {
        {1000, 1100, 0, 10, 1000}, {1000, 1100, 1, 10, 1010}, {1000, 1100, 9, 10, 1090},
        {1000, 1100, 10, 10, 1100}, {1000, 1007, 2, 3, 1004}, {5, 5, 1, 2, 5},
        {0, 2147483647, 1, 2, 1073741823}, {1000, 1100, 0, 0, 1100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountAfterLanding(c.before, c.after, c.landed, c.count), c.shown)
            << c.before << " to " << c.after << ", " << c.landed << " of " << c.count;
}

}  // namespace

namespace {

// A read-out counts as the coins land, from the old figure to the new; one
// set meanwhile by somebody else (a later credit) is left as they set it.
TEST(CoinFlight, AReadOutCountsInTheCoinsUnlessSetMeanwhile) {
    for (const bool overwritten : {false, true}) {
        SCOPED_TRACE(overwritten ? "set meanwhile" : "left to the flight");
        Sky sky;
        Text* readout = nullptr;
        {
            World::BuildScope build(sky.runtime.world);
            readout = sky.runtime.world.CreateObject("Readout").AddComponent<Text>();
        }
        readout->text = "1100";
        CoinFlight look;
        look.coins = 4;
        FlyCoinsToText(sky.runtime.world, *sky.layer, {0.f, 0.f}, *readout, 1000, 1100, look);
        EXPECT_EQ(readout->text, "1000");
        sky.Frames(int(look.FirstLanding() * 60) + 2);
        EXPECT_EQ(readout->text, "1025");
        if (overwritten) readout->text = "1600";
        sky.Frames(60);
        EXPECT_EQ(readout->text, overwritten ? "1600" : "1100");
    }
}

}  // namespace
