#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "themed/save/saved_state.h"

namespace {

using Corvala::Slot::SavedKeys::ItemsOwned;
using Ids = std::vector<std::string>;

TEST(SavedItems, WrittenAsIdsSeparatedByCommasAndReadBack) {
    auto store = Platform::PreferenceStore::OpenInMemory();
    EXPECT_EQ(Corvala::Slot::StoredItems(*store), Ids{}) << "absent: nothing bought";
    Corvala::Slot::StoreItems(*store, {"yarn", "crown"});
    EXPECT_EQ(store->GetString(ItemsOwned.name), "yarn,crown");
    EXPECT_EQ(Corvala::Slot::StoredItems(*store), (Ids{"yarn", "crown"}));
}

// An edited or damaged text keeps the ids it holds; whatever else is in it
// is left out with one log line.
TEST(SavedItems, JunkIsLeftOutWithOneLine) {
    struct Case {
        std::string text;
        Ids ids;
        bool logged;
    };
    const Case cases[] = {
        {"", {}, false},
        {"fish", {"fish"}, false},
        {" fish , yarn ", {"fish", "yarn"}, false},
        {"fish,fish,yarn", {"fish", "yarn"}, false},
        {"fish,", {"fish"}, false},
        {"fish,,yarn", {"fish", "yarn"}, true},
        {"Fish,yarn;crown,rocket_2", {"rocket_2"}, true},
        {",,,", {}, true},
        {"\xff\xfe", {}, true},
    };
    for (const Case& c : cases) {
        auto store = Platform::PreferenceStore::OpenInMemory();
        store->SetString(ItemsOwned.name, c.text);
        Platform::Log::Capture log;
        EXPECT_EQ(Corvala::Slot::StoredItems(*store), c.ids) << c.text;
        ASSERT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.text;
        if (c.logged) {
            EXPECT_TRUE(log.Contains("items_owned")) << log.Lines().front();
        }
    }
    // Another type under the key reads as nothing bought.
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetInt(ItemsOwned.name, 7);
    EXPECT_EQ(Corvala::Slot::StoredItems(*store), Ids{});
}

// A list stored as another type (an edit, another program) reads as nothing
// bought with a line, and the next purchase moves it aside instead of over it.
TEST(SavedItems, AListThatIsNoTextIsKeptAsideByTheNextPurchase) {
    auto store = Platform::PreferenceStore::OpenInMemory();
    store->SetInt(ItemsOwned.name, 3);
    Platform::Log::Capture log;
    EXPECT_EQ(Corvala::Slot::StoredItems(*store), Ids{});
    EXPECT_TRUE(log.Contains("Saved key \"items_owned\" holds the whole number 3, expected a text of item ids"));
    Corvala::Slot::StoreItems(*store, {"yarn"});
    EXPECT_EQ(store->GetString(ItemsOwned.name), "yarn");
    EXPECT_EQ(store->GetInt("items_owned.damaged", -1), 3);
}

}  // namespace
