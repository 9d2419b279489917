/*
 * Checks the shop catalogue from two sides: the shipped JSON read from disk, and small JSON texts
 * parsed in memory whose fault lines are compared word for word. A load result carries the
 * catalogue and its list of errors together, and the tests hold it to the rule that a fault leaves
 * no items. The last test goes through the functions for the machine scene instead, which return
 * the catalogue alone and send faults to the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "themed/item_shop/item_shop_catalogue.h"
#include "themed/item_shop/item_shop_layout.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::LoadShopCatalogue;
using Corvala::Slot::ParseShopCatalogue;
using Corvala::Slot::ShopCatalogueLoad;
using nlohmann::json;

const fs::path kShopFile = fs::path(TESK_SOURCE_DIR) / "data" / "shop.json";
const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// Does not check that the file opened: parsing a stream with nothing in it throws, and the test
// that called this fails with that exception.
json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

TEST(ShopCatalogue, TheShippedOneSellsEightItemsAndTalksAboutEverySymbol) {
    const ShopCatalogueLoad load = LoadShopCatalogue(kShopFile);
    // An assertion that stops the test, since the rest needs a loaded catalogue. The message is
    // built only on failure, so front() is not called on the empty error list of a good load.
    ASSERT_TRUE(load) << load.errors.front();
    std::vector<std::string> ids;
    for (const auto& item : load.catalogue.items) {
        ids.push_back(item.id);
        EXPECT_GE(item.cost, 100) << item.id;
        EXPECT_LE(item.cost, 100000) << item.id;
    }
    // Sorted in a copy, so the items may change places in the file without failing here, while an
    // added, removed or doubled id does fail.
    std::vector<std::string> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"bowtie", "crown", "cushion", "fish", "mouse", "rocket", "sunglasses",
                                                "yarn"}));
    EXPECT_FALSE(load.catalogue.welcome.empty());
    EXPECT_FALSE(load.catalogue.bought.empty());
    // The symbol names come from the machine's own file, so a symbol added there without lines in
    // the shop catalogue fails in this loop.
    const json machine = Read(kMachineFile);
    for (const json& symbol : machine["symbols"])
        EXPECT_FALSE(load.catalogue.TalksOf(symbol["name"].get<std::string>()).empty()) << symbol["name"];
    // A name the catalogue does not know gives an empty list rather than an error, which is what
    // makes the check in the loop above meaningful.
    EXPECT_TRUE(load.catalogue.TalksOf("Nobody").empty());
}

// Each fault is one line naming the file, the item (by its id where it has
// one), the JSON path and what was expected; a catalogue with any fault gives
// no items.
TEST(ShopCatalogue, EveryFaultIsOneLineNamingFileItemAndField) {
    const std::string talks = R"("talks": {"welcome": "Hi", "bought": "Thanks"})";
    // Wraps the text of the items in an otherwise valid catalogue, so the faults found are those
    // of the items: "7" becomes an object with good talks and "items": [7].
    const auto withItems = [&](const std::string& items) { return "{" + talks + R"(, "items": [)" + items + "]}"; };
    // A valid item. Its empty hint is accepted, whereas an empty name is a fault in one of the
    // cases below.
    const std::string yarn = R"({"id": "yarn", "name": "Yarn", "hint": "", "cost": 300})";
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"[1, 2]", {"shop.json: /: expected an object, got [1, 2]"}},
        {"{\"items\": [",
         {"shop.json:1:12: not valid JSON: syntax error while parsing value - unexpected end of input; "
          "expected '[', '{', or a literal"}},
        {"{" + talks + "}", {"shop.json: /items: missing; this key is required"}},
        {withItems(R"({"id": "yarn", "name": "Yarn", "hint": "", "cost": 0})"),
         {"shop.json: item \"yarn\": /items/0/cost: expected a whole number from 1 to 2147483647, got 0"}},
        {withItems(R"({"id": "yarn", "name": "Yarn", "hint": "", "cost": 2.5})"),
         {"shop.json: item \"yarn\": /items/0/cost: expected a whole number from 1 to 2147483647, got 2.5"}},
        {withItems(R"({"id": "Big Yarn", "name": "Yarn", "hint": "", "cost": 3})"),
         {"shop.json: item \"Big Yarn\": /items/0/id: expected an id of a-z, 0-9 and _, got \"Big Yarn\""}},
        {withItems(yarn + R"(, {"name": "Fish", "hint": "", "cost": 3})"),
         {"shop.json: /items/1/id: missing; this key is required"}},
        {withItems(R"({"id": "yarn", "name": "", "hint": 4, "cost": 3, "price": 3})"),
         {"shop.json: item \"yarn\": /items/0/name: expected a text that is not empty, got \"\"",
          "shop.json: item \"yarn\": /items/0/hint: expected a string, got 4",
          "shop.json: item \"yarn\": /items/0/price: unknown key; expected id, name, hint or cost"}},
        {withItems(yarn + ", " + yarn),
         {"shop.json: item \"yarn\": /items/1/id: expected an id no other item has, got \"yarn\" again (first at "
          "/items/0)"}},
        {withItems("7"), {"shop.json: /items/0: expected an object, got 7"}},
        {R"({"items": [], "talks": {"welcome": "Hi"}})", {"shop.json: /talks/bought: missing; this key is required"}},
        {R"({"items": [], "talks": {"welcome": "Hi", "bought": "Ok"}, "symbolTalks": {"Cherry": ["a", 3], "Bell": "b"}})",
         {"shop.json: /symbolTalks/Bell: expected a list, got \"b\"",
          "shop.json: /symbolTalks/Cherry/1: expected a text that is not empty, got 3"}},
        {R"({"items": [], "talks": {"welcome": "Hi", "bought": "Ok"}, "colour": "red"})",
         {"shop.json: /colour: unknown key; expected items, talks or symbolTalks"}},
    };
    for (const Case& c : cases) {
        const ShopCatalogueLoad load = ParseShopCatalogue(c.text, "shop.json");
        // Compares whole lists, so an extra line, a lost one or a changed order fails as much as a
        // wrong word.
        EXPECT_EQ(load.errors, c.lines) << c.text;
        EXPECT_TRUE(load.catalogue.items.empty()) << c.text;
    }
}

TEST(ShopCatalogue, AFileThatCannotBeReadIsOneLine) {
    // Each pair is a path and the text expected after it. /dev/zero never ends, so the size limit
    // has to stop the reading itself; a loader that read to the end first would not return.
    const std::pair<fs::path, std::string> cases[] = {
        {fs::path(TESK_SOURCE_DIR) / "data" / "no-such-shop.json", ": cannot read the shop catalogue"},
        {fs::path(TESK_SOURCE_DIR) / "data", ": is a folder; expected a shop catalogue"},
        {"/dev/zero", ": expected a shop catalogue of at most 1 MiB, got a larger file"},
    };
    for (const auto& [file, line] : cases) {
        const ShopCatalogueLoad load = LoadShopCatalogue(file);
        EXPECT_EQ(load.errors, std::vector<std::string>{file.string() + line});
    }
}

}  // namespace

namespace {

// The machine scene finds the catalogue in the data folder above the
// machines; a machine played from elsewhere has a shop without items, and a
// catalogue with faults logs them.
TEST(ShopCatalogue, TheMachineSceneFindsItInTheDataFolder) {
    // From data/machines/tesk.json the way leads up past the machines folder to data/shop.json.
    EXPECT_EQ(Corvala::Slot::ShopCatalogueBeside(kMachineFile), kShopFile);
    // Collects from here to the end of the test, so the single line expected last also shows that
    // loading the shipped catalogue logged nothing.
    Platform::Log::Capture log;
    // A file that does not exist is silent here, although LoadShopCatalogue reports it as a fault.
    EXPECT_TRUE(
        Corvala::Slot::LoadItemShopCatalogue(fs::path(TESK_SOURCE_DIR) / "nowhere" / "shop.json").items.empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Corvala::Slot::LoadItemShopCatalogue(kShopFile).items.size(), 8u);
    const char* scratch = std::getenv("TESK_TEST_TMP");
    // A variable that is unset or empty falls back to the system's temporary folder; the null test
    // has to come before the first character is read.
    const fs::path dir = scratch && *scratch ? fs::path(scratch) : fs::temp_directory_path();
    fs::create_directories(dir);
    const fs::path broken = dir / "shop_broken.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // next line loads it.
    std::ofstream(broken) << R"({"items": 3, "talks": {"welcome": "Hi", "bought": "Ok"}})";
    EXPECT_TRUE(Corvala::Slot::LoadItemShopCatalogue(broken).items.empty());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{broken.string() + ": /items: expected a list, got 3"});
    // Reached even when a check above failed, because those are EXPECTs, so the broken file does
    // not stay behind.
    fs::remove(broken);
}

}  // namespace
