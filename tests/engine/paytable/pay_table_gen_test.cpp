/*
 * Generates pay tables from a machine's symbols and compares the cells they show. The Table
 * fixture puts an item template on the skin and a generator on a container that already has a
 * heading child. Generate() then fills the container, and the Items and Cells helpers read the
 * result back from the scene tree, so the tests check what is displayed and not the generator's
 * internals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/layout/skin_manager.h"
#include "engine/paytable/pay_table_gen.h"
#include "engine/paytable/pay_table_item.h"
#include "engine/symbols/symbol_manager.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

using namespace RavvelFramework;
using TeskTest::MachineHarness;

namespace {

// An item template on the skin: picture, cell grid and the two cell templates.
PayTableItem& AddItemTemplate(Ravvel& machine) {
    Platform::World& world = machine.world();
    // Parented to the skin and not to the table, so Items(), which looks only at the container's
    // children, never counts the template.
    Platform::SceneObject& object = world.CreateObject("Pay Table Item", &machine.skin->transform());
    PayTableItem& item = *object.AddComponent<PayTableItem>();
    item.imageMain = world.CreateObject("Picture", &object.transform()).AddComponent<Platform::Image>();
    item.layout = world.CreateObject("Cells", &object.transform()).AddComponent<Platform::GridLayoutGroup>();
    item.textChain = world.CreateObject("Chain", &object.transform()).AddComponent<Platform::Text>();
    item.textPayout = world.CreateObject("Payout", &object.transform()).AddComponent<Platform::Text>();
    // The generator is not handed the template; it reaches it through the machine's skin, and
    // clearing this pointer makes it refuse.
    machine.skin->paytableItem = &item;
    return item;
}

struct Table {
    MachineHarness harness;
    PayTableGen* gen = nullptr;
    Platform::SceneObject* container = nullptr;

    explicit Table(const std::function<void(nlohmann::json&)>& change = {}) {
        EXPECT_TRUE(harness.LoadText(TestSupport::TestMachineJson(change), [&](Ravvel& machine) {
            AddItemTemplate(machine);
            Platform::World& world = machine.world();
            container = &world.CreateObject("Pay Table");
            // A child the generator did not make, which has to survive every Generate().
            world.CreateObject("Heading", &container->transform());
            gen = container->AddComponent<PayTableGen>();
            gen->slot = &machine;
            gen->targetParent = container;
        }));
    }
    // Direct children with a PayTableItem, in child order; the heading has none and is skipped.
    std::vector<PayTableItem*> Items() const {
        std::vector<PayTableItem*> items;
        for (std::size_t i = 0; i < container->childCount(); ++i)
            if (auto* item = container->child(i)->GetComponent<PayTableItem>()) items.push_back(item);
        return items;
    }
};

// The texts of the cells an item shows, in order.
std::vector<std::string> Cells(const PayTableItem& item) {
    std::vector<std::string> cells;
    // The template keeps its two cell texts beside the grid and not under it, so this walk meets
    // only the cells laid out in the grid. Every active child must carry a Text.
    const Platform::SceneObject& grid = item.layout->gameObject();
    for (std::size_t i = 0; i < grid.childCount(); ++i)
        if (grid.child(i)->activeSelf()) cells.push_back(grid.child(i)->GetComponent<Platform::Text>()->text);
    return cells;
}

using Strings = std::vector<std::string>;

TEST(PayTableGen, OneItemPerSymbolWithItsCells) {
    Table table([](nlohmann::json& m) {
        auto& symbols = m["symbols"];
        symbols[3]["pays"] = "0,0,0,0,0";      // D pays nothing
        symbols[4]["pays"] = "1,0,2,3,4,5,6";  // W: more entries than reels
        symbols[7]["pays"] = "0,0,7";          // K, custom
        symbols.push_back({{"name", "Y"}, {"sprite", "y"}, {"pays", "0,0,1"}, {"payType", "Bonus"}});
    });
    // The caption for custom symbols is a setting, so it has to be in place before Generate().
    table.gen->setting.textForCustom = "Mystery";
    table.gen->Generate();
    const std::vector<PayTableItem*> items = table.Items();
    const std::vector<Symbol*>& symbols = table.harness.machine().symbolManager->symbols;
    // Has to hold before the loop, which uses one index for the items, the symbols and the
    // expected cells.
    ASSERT_EQ(items.size(), symbols.size());
    // Cells come in pairs of chain length and payout. Entry n of `pays` is for a chain of n + 1,
    // and zeros are left out: W's "1,0,2,3,4,5,6" gives 1-1, 3-2, 4-3 and 5-4, and its last two
    // entries fall past the five reels. Free spin, bonus and custom symbols show one caption in
    // place of their pays, as K does despite its 7.
    const std::vector<Strings> expected = {
        {"3", "5", "4", "10", "5", "20"},          // A
        {"3", "4", "4", "8", "5", "16"},           // B
        {"3", "3", "4", "6", "5", "12"},           // C
        {},                                        // D: the picture only
        {"1", "1", "3", "2", "4", "3", "5", "4"},  // W: chains up to the reel count
        {"Free Spin"},                             // S
        {"Bonus"},                                 // X
        {"Mystery"},                               // K
        {"3", "1"},                                // Z
        {"Bonus"},                                 // Y
    };
    ASSERT_EQ(expected.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(Cells(*items[i]), expected[i]) << symbols[i]->name();
        EXPECT_EQ(items[i]->imageMain->sprite, symbols[i]->sprite);
        // The cell templates inside each item are hidden, so they do not show up beside the real
        // cells.
        EXPECT_FALSE(items[i]->textChain->gameObject().activeSelf());
        EXPECT_FALSE(items[i]->textPayout->gameObject().activeSelf());
        EXPECT_EQ(items[i]->slot.Get(), &table.harness.machine());
    }
}

TEST(PayTableGen, AgainLeavesOneItemPerSymbolAndTheOtherChildren) {
    Table table;
    table.gen->Generate();
    // No frame runs between the two calls, so the first set of items must be gone from the
    // container by the time this one returns.
    table.gen->Generate();
    EXPECT_EQ(table.Items().size(), table.harness.machine().symbolManager->symbols.size());
    // The one extra child is the heading; a larger count would mean leftovers from the first run.
    EXPECT_EQ(table.container->childCount(), table.Items().size() + 1);
    EXPECT_EQ(table.container->child(0)->name(), "Heading");
}

TEST(PayTableGen, RefusesWithoutTargetOrTemplate) {
    Table table;
    Platform::Log::Capture log;
    table.gen->targetParent = nullptr;
    table.gen->Generate();
    // Put back so that the second call gets past the target check and fails on the missing
    // template alone.
    table.gen->targetParent = table.container;
    table.harness.machine().skin->paytableItem = nullptr;
    table.gen->Generate();
    // The whole log is compared, so each refusal must write exactly one line, and only the second
    // is marked as an error.
    EXPECT_EQ(log.Lines(), (Strings{"Target parent transform must be specified.",
                                    "[Error] The pay table needs a machine whose skin has a pay table item."}));
    EXPECT_TRUE(table.Items().empty());
}

}  // namespace
