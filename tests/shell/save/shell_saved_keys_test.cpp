#include "shell/save/shell_saved_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/purchase/purchase_saved_keys.h"
#include "platform/store/preference_store.h"
#include "themed/save/saved_state.h"

using Platform::PreferenceStore;

namespace {

// The first cells of the key table in docs/saved-state.md, without their backticks.
std::vector<std::string> ListedKeys() {
    std::ifstream docs(std::string(TESK_SOURCE_DIR) + "/docs/saved-state.md");
    std::vector<std::string> keys;
    for (std::string line; std::getline(docs, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::size_t end = line.find('`', 3);
        if (end != std::string::npos) keys.push_back(line.substr(3, end - 3));
    }
    return keys;
}

// Whether a listed key is the named one: the name in it, not followed by more
// of a name ("_exp" is not "_expNext").
bool Names(std::string_view row, std::string_view name) {
    for (std::size_t at = row.find(name); at != std::string_view::npos; at = row.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (after == row.size() || !std::isalnum(static_cast<unsigned char>(row[after]))) return true;
    }
    return false;
}

// Each layer's table of keys, and the one list of them all in the docs: a
// key added to a table and not to the list, or listed and held by no
// table, or held by two layers, is caught here.
TEST(SavedKeyTables, EveryLayersKeysAreListedOnceInTheDocs) {
    std::vector<std::string_view> names;
    for (const auto& key : Platform::kPurchaseSavedKeys) names.push_back(key.name);
    for (const auto& key : Corvala::Slot::kSavedKeys) names.push_back(key.name);
    for (const auto& key : kShellSavedKeys) names.push_back(key.name);
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << "a key in two tables";

    const std::vector<std::string> listed = ListedKeys();
    ASSERT_FALSE(listed.empty()) << "no key table in docs/saved-state.md";
    for (std::string_view name : names) {
        int rows = 0;
        for (const std::string& row : listed) rows += Names(row, name);
        EXPECT_EQ(rows, 1) << "\"" << name << "\" is listed " << rows << " times in docs/saved-state.md";
    }
    // Every row but the damaged values' is some table's key.
    for (const std::string& row : listed) {
        if (row.find(".damaged") != std::string::npos) continue;
        bool held = false;
        for (std::string_view name : names) held = held || Names(row, name);
        EXPECT_TRUE(held) << "docs/saved-state.md lists \"" << row << "\", which no table holds";
    }
}

TEST(ShellSavedKeys, AbsentKeysGiveTheTableDefaults) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_FALSE(IsUnlocked(*store, 0));
    EXPECT_EQ(store->GetString(ShellKeys::PlayDate.name, ShellKeys::PlayDate.textDefault), "");
    EXPECT_FALSE(ParsePlayDate(ShellKeys::PlayDate.textDefault));
}

TEST(ShellSavedKeys, UnlockMarkersUseTheirKeys) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_EQ(UnlockKey(0), "skin0_unlocked");
    EXPECT_EQ(UnlockKey(12), "skin12_unlocked");
    MarkUnlocked(*store, 3);
    EXPECT_TRUE(IsUnlocked(*store, 3));
    EXPECT_FALSE(IsUnlocked(*store, 2));
    EXPECT_FALSE(IsUnlocked(*store, 30));
    EXPECT_EQ(store->GetFloat("skin3_unlocked", -1.f), 0.f);
    // Only presence counts.
    store->SetFloat("skin5_unlocked", 2.5f);
    EXPECT_TRUE(IsUnlocked(*store, 5));
    MarkUnlocked(*store, 300);
    // Keys that only look like markers are none.
    for (const char* other : {"skin05_unlocked", "skin-1_unlocked", "skin2_unlockedx", "skins"})
        store->SetInt(other, 1);
    EXPECT_EQ(UnlockedMachines(*store), (std::vector<int>{3, 5, 300}));
}

TEST(ShellSavedKeys, PlayDateKeepsTheSecondsInOneFixedForm) {
    const std::time_t now = std::time(nullptr);
    const std::string text = FormatPlayDate(now);
    ASSERT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(ParsePlayDate(text), now);
    EXPECT_TRUE(ParsePlayDate("2024-02-29 23:59:59"));
    for (const char* bad :
         {"", "2024-02-30 10:00:00", "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00",
          "2024-01-01 10:60:00", "2024-01-01 10:00:60", "2024-01-01 10:00", "2024-01-01T10:00:00",
          "2024-01-01 10:00:00 ", "+024-01-01 10:00:00", "1/2/2024 10:00:00 AM", "Mon Jan  1 10:00:00 2024"})
        EXPECT_FALSE(ParsePlayDate(bad)) << bad;
}

// One range of years, read and written alike: every time taken is written
// back as it was read, and a time outside the years, or one the clock skips
// (summer time in Berlin leaps from 02:00 to 03:00), is not taken.
TEST(ShellSavedKeys, PlayDatesAreTakenOnlyInTheirYearsAndWhenWrittenBackAlike) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {{"1971-01-01 00:00:00", true},  {"9999-12-31 23:59:59", true},
                          {"2026-10-25 02:30:00", true},  {"1970-12-31 23:59:59", false},
                          {"1969-07-20 20:17:00", false}, {"1900-01-01 12:00:00", false},
                          {"0000-01-01 00:00:00", false}, {"2026-03-29 02:30:00", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto time = ParsePlayDate(c.text);
        EXPECT_EQ(time.has_value(), c.taken);
        if (time) {
            EXPECT_EQ(FormatPlayDate(*time), c.text);
        }
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
