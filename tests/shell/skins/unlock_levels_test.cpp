#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "themed/save/saved_state.h"
#include "shell/skins/skin_catalogue.h"
#include "fixtures/round_pace.h"

namespace {

namespace fs = std::filesystem;

// The experience from a first start (level 1, nothing collected) to `level`:
// each level's requirement, doubling from the first one's.
long long ExperienceTo(int level) {
    const Corvala::Slot::Progress first;
    long long total = 0;
    int requirement = first.expNext;
    for (int l = first.lv; l < level; ++l) {
        total += requirement;
        requirement = Corvala::Slot::DoubledRequirement(requirement);
    }
    return total;
}

// Every shipped machine opens by level within the hours promised, at the
// default stake and the pace the shipped machine keeps (fixtures/round_pace.h).
// The table it prints is the one in docs/skins.md.
TEST(UnlockLevels, EveryMachineOpensByLevelWithinTenHoursOfPlay) {
    EXPECT_EQ(ExperienceTo(1), 0);
    EXPECT_EQ(ExperienceTo(4), 100 + 200 + 400);
    const SkinCatalogue catalogue = SkinCatalogue::Load(fs::path(TESK_SOURCE_DIR) / "data" / "skins.json",
                                                        SkinNames::Game(fs::path(TESK_SOURCE_DIR) / "assets"));
    ASSERT_TRUE(catalogue.errors.empty()) << catalogue.errors.front();
    ASSERT_GE(catalogue.skins.size(), 2u);
    std::string table = "| skin | level | experience from level 1 | rounds | hours |\n|---|---|---|---|---|\n";
    for (const CatalogueSkin& skin : catalogue.skins) {
        const long long exp = ExperienceTo(skin.skin.Level);
        const double rounds = static_cast<double>(exp) / RoundPace::kExpPerRound;
        const double hours = rounds * RoundPace::kSecondsPerRound / 3600.0;
        table += fmt::format("| {} | {} | {} | {:.0f} | {:.1f} |\n", skin.name, skin.skin.Level, exp, rounds, hours);
        EXPECT_LE(hours, RoundPace::kMostHours) << skin.name << " at level " << skin.skin.Level;
    }
    std::printf("%s", table.c_str());
    // The last machine is a goal, not a gift.
    EXPECT_GE(ExperienceTo(catalogue.skins.back().skin.Level) / RoundPace::kExpPerRound * RoundPace::kSecondsPerRound,
              3600.0);
}

}  // namespace
