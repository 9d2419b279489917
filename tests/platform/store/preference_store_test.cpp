/*
 * Checks what a preference store promises about its contents: typed values, exact keys, prefix
 * listing, deletion and the description of values no getter accepts. Most tests use the fixture's
 * store and call Reopen, which closes it before opening the same file again, so a later read can
 * only be answered from disk. Reads pass a default that differs from the stored value wherever a
 * lost entry could otherwise look like a correct one. The last test edits the database directly
 * through SQLite, because the store's own setters cannot produce such rows.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/std_compat.h"
#include "platform/store/preference_store.h"
#include "store_test_support.h"

namespace fs = std::filesystem;
using Platform::PreferenceStore;
using namespace std::string_literals;

namespace {

// Comparing bit patterns tells 0 from -0, which == treats as equal.
std::uint32_t Bits(float value) { return Platform::BitCast<std::uint32_t>(value); }

}  // namespace

// --- Values and types ------------------------------------------------------

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheCallersDefault) {
    EXPECT_FALSE(store_->HasKey("game1_balance"));
    // Without a default the getter falls back to the type's zero value: 0, an empty string or 0.f.
    EXPECT_EQ(store_->GetInt("game1_balance"), 0);
    EXPECT_EQ(store_->GetInt("game1_lv", 1), 1);
    EXPECT_EQ(store_->GetInt("game1_lv", -7), -7);
    EXPECT_EQ(store_->GetString("BGM"), "");
    EXPECT_EQ(store_->GetString("BGM", "NO_MUTE"), "NO_MUTE");
    EXPECT_EQ(store_->GetFloat("skin0_unlocked"), 0.f);
    EXPECT_EQ(store_->GetFloat("skin0_unlocked", 2.5f), 2.5f);
}

TEST_F(PreferenceStoreTest, ValuesReadBackExactlyBeforeAndAfterReopen) {
    const int ints[] = {0, 1, -1, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Includes negative zero, the smallest denormal and both infinities, which a detour through
    // rounded text or flushed denormals would change.
    const float floats[] = {0.f,
                            -0.f,
                            1.5f,
                            -3.25e-7f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The s suffix on the string with a NUL keeps its full length; a plain literal would stop at
    // the NUL. The list also holds bytes that are not valid UTF-8, so values must be stored by
    // length and without re-encoding.
    const std::string strings[] = {"",
                                   "NO_MUTE",
                                   "12/22/2026 7:53:01 PM",
                                   "quotes ' \" `; DROP TABLE prefs; --",
                                   "nul\0inside"s,
                                   "\xff\xfe not utf-8",
                                   "h\xc3\xa9llo \xf0\x9f\x8e\xb0",
                                   std::string(100000, 'x')};
    auto write = [&] {
        for (size_t i = 0; i < std::size(ints); ++i) store_->SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) store_->SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i) store_->SetString("string" + std::to_string(i), strings[i]);
        // NaN stays out of the float list because it needs another comparison. SQLite also turns a
        // NaN bound as a number into NULL, so it does not pass through like the other floats.
        store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // 42 is not among the expected values, so a missing key cannot pass by way of its default.
        // With 0 as default, a lost int0 would go unnoticed.
        for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store_->GetInt("int" + std::to_string(i), 42), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) {
            EXPECT_EQ(Bits(store_->GetFloat("float" + std::to_string(i), 42.f)), Bits(floats[i])) << floats[i];
        }
        for (size_t i = 0; i < std::size(strings); ++i) {
            EXPECT_EQ(store_->GetString("string" + std::to_string(i), "default"), strings[i]) << i;
        }
        // NaN is unequal even to itself, so only its being a NaN is checked, not its exact bits.
        EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 42.f)));
    };

    Platform::Log::Capture capture;
    write();
    check("same session");
    Reopen();
    check("after reopen");
    EXPECT_TRUE(capture.Lines().empty());
}

// Getters must not convert: the string "12" is no int, and neither is the float 12. An empty
// string counts as a stored string, so it must win over the default.
TEST_F(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    store_->SetInt("int", 12);
    store_->SetString("string", "12");
    store_->SetFloat("float", 12.f);
    store_->SetString("empty", "");

    // What each getter sees; nullopt means it must give the caller's default.
    struct Case {
        const char* key;
        std::optional<int> asInt;
        std::optional<std::string> asString;
        std::optional<float> asFloat;
    };
    const Case cases[] = {
        {"int", 12, std::nullopt, std::nullopt},
        {"string", std::nullopt, "12", std::nullopt},
        {"float", std::nullopt, std::nullopt, 12.f},
        {"empty", std::nullopt, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The key exists whatever its type, so getting a default back from a getter does not prove
        // that a key is absent.
        EXPECT_TRUE(store_->HasKey(c.key));
        // For the key "int" this expects 12 from GetInt, then "default" and -5 from the other two
        // getters.
        EXPECT_EQ(store_->GetInt(c.key, -5), c.asInt.value_or(-5));
        EXPECT_EQ(store_->GetString(c.key, "default"), c.asString.value_or("default"));
        EXPECT_EQ(store_->GetFloat(c.key, -5.f), c.asFloat.value_or(-5.f));
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    // A key holds one value of one type. Were values kept per type, the old int 5 would still be
    // readable after the string is set.
    store_->SetInt("k", 5);
    store_->SetString("k", "text");
    EXPECT_EQ(store_->GetInt("k", -1), -1);
    EXPECT_EQ(store_->GetString("k"), "text");
    // Storing 0 and reading with default 9 separates a real zero from a missing value.
    store_->SetFloat("k", 0.f);
    EXPECT_EQ(store_->GetString("k", "gone"), "gone");
    EXPECT_EQ(store_->GetFloat("k", 9.f), 0.f);
    store_->SetInt("k", 6);
    Reopen();
    EXPECT_EQ(store_->GetInt("k"), 6);
    EXPECT_EQ(store_->GetFloat("k", 9.f), 9.f);
    EXPECT_EQ(store_->GetString("k", "gone"), "gone");
}

// --- Keys ------------------------------------------------------------------

TEST_F(PreferenceStoreTest, OddKeysAreDistinctAndExact) {
    // "key", "key\0" and "key\0tail" become the same key if anything treats them as C strings.
    // Others differ only in case or in a space, or would change a statement if pasted into SQL
    // text.
    const std::string keys[] = {
        "",           "key",
        "Key",        "key ",
        " key",       "key\0"s,
        "key\0tail"s, "it's",
        "say \"hi\"", "x'); DELETE FROM prefs; --",
        "%_*?",       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x8e\xb0",
        "\xff",       std::string(5000, 'k'),
    };
    // Each key gets its own number, starting at 100 for the empty key, so if two keys were merged,
    // the earlier one would read back the later one's number.
    for (size_t i = 0; i < std::size(keys); ++i) store_->SetInt(keys[i], static_cast<int>(i) + 100);

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < std::size(keys); ++i) {
            EXPECT_TRUE(store_->HasKey(keys[i])) << i;
            EXPECT_EQ(store_->GetInt(keys[i]), static_cast<int>(i) + 100) << i;
        }
        // Neither was written. "KEY" would be found by a lookup that ignores case, "ke" by one
        // that matches prefixes.
        EXPECT_FALSE(store_->HasKey("KEY"));
        EXPECT_FALSE(store_->HasKey("ke"));
    };
    check("same session");
    Reopen();
    check("after reopen");

    // A default-constructed view has no data pointer; it is still the empty key.
    store_->SetInt(std::string_view{}, 7);
    // The empty key held 100 until now, so reading 7 shows that both spellings reach the same
    // entry.
    EXPECT_EQ(store_->GetInt(""), 7);
    // The same holds for values: a view without data must be stored as empty text, not as
    // something the getter takes for missing.
    store_->SetString("empty value", std::string_view{});
    EXPECT_EQ(store_->GetString("empty value", "default"), "");

    // Deleting the empty key must remove one entry and not act as a prefix of everything.
    store_->DeleteKey("");
    EXPECT_FALSE(store_->HasKey(std::string_view{}));
    EXPECT_TRUE(store_->HasKey("key"));
    EXPECT_TRUE(store_->HasKey("key\0"s));
}

TEST_F(PreferenceStoreTest, KeysStartingWithAPrefixComeInByteOrder) {
    for (const std::string& key : {"purchase_b"s, "purchase_a"s, "purchases"s, "purchase"s, "Purchase_c"s,
                                   "purchase_\0x"s, "game1_balance"s, "%_x"s})
        store_->SetString(key, "v");
    // The NUL byte sorts before 'a', so that key comes first. "purchase" and "purchases" lack the
    // underscore, and "Purchase_c" differs in case.
    EXPECT_EQ(store_->KeysStartingWith("purchase_"),
              (std::vector<std::string>{"purchase_\0x"s, "purchase_a", "purchase_b"}));
    // In an SQL LIKE pattern % and _ are wildcards, and "%_" would match every key here that is
    // not empty.
    EXPECT_EQ(store_->KeysStartingWith("%_"), std::vector<std::string>{"%_x"}) << "no pattern characters";
    EXPECT_TRUE(store_->KeysStartingWith("nothing").empty());
    // An empty prefix lists all eight keys written above.
    EXPECT_EQ(store_->KeysStartingWith("").size(), 8u);
}

TEST_F(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    store_->SetInt("game1_balance", 1000);
    store_->SetFloat("skin3_unlocked", 0.f);
    store_->SetString("SFX", "MUTE");

    Platform::Log::Capture capture;
    store_->DeleteKey("skin3_unlocked");
    // Deleting a key that does not exist is a silent no-op.
    store_->DeleteKey("never-written");
    EXPECT_TRUE(capture.Lines().empty());

    EXPECT_FALSE(store_->HasKey("skin3_unlocked"));
    // The deleted value was 0, so a default of 7 is needed to tell deletion from a stored zero.
    EXPECT_EQ(store_->GetFloat("skin3_unlocked", 7.f), 7.f);
    EXPECT_EQ(store_->GetInt("game1_balance"), 1000);
    EXPECT_EQ(store_->GetString("SFX"), "MUTE");
    Reopen();
    EXPECT_FALSE(store_->HasKey("skin3_unlocked"));
    EXPECT_TRUE(store_->HasKey("game1_balance"));
    EXPECT_TRUE(store_->HasKey("SFX"));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    for (const char* key : {"game1_balance", "game1_lv", "PlayDate", "BGM", "skin0_unlocked"}) store_->SetInt(key, 1);
    store_->DeleteAll();
    for (const char* key : {"game1_balance", "game1_lv", "PlayDate", "BGM", "skin0_unlocked"}) {
        EXPECT_FALSE(store_->HasKey(key)) << key;
    }
    store_->SetInt("game1_balance", 1000);
    Reopen();
    EXPECT_EQ(store_->GetInt("game1_balance"), 1000);
    EXPECT_FALSE(store_->HasKey("game1_lv"));
    // The first DeleteAll was followed by a write before reopening. This one is followed by
    // nothing, so the emptiness itself has to reach the file.
    store_->DeleteAll();
    Reopen();
    EXPECT_FALSE(store_->HasKey("game1_balance"));
}

// Covers rows whose recorded type says int while the value does not fit that. Such a value must
// not be passed off as a number, yet it stays describable and movable.
TEST(PreferenceStoreValues, AValueNoReaderTakesIsDescribedAndMovesWithItsType) {
    struct Case {
        const char* sql;
        const char* described;
    };
    // 5000000000 is a whole number but exceeds the largest int, 2147483647. Cut to 32 bits it
    // would read as 705032704, a plausible but wrong value.
    const Case cases[] = {
        {"'1600'", "the text \"1600\""},
        {"1600.5", "the number 1600.5"},
        {"5000000000", "the whole number 5000000000"},
        {"NULL", "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const fs::path file = TestScratchDir() / "prefs.db";
        {
            auto store = PreferenceStore::Open(file);
            // Creates the table and a single int row. The inner block then closes the store before
            // SQLite edits the file directly.
            store->SetInt("k", 1);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        // Changes only the value column and leaves the recorded type alone. No WHERE is needed, as
        // the table has one row.
        const std::string sql = "UPDATE prefs SET value = "s + c.sql;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        auto store = PreferenceStore::Open(file);
        EXPECT_EQ(store->FindInt("k"), std::nullopt);
        EXPECT_EQ(store->Describe("k"), c.described);
        // Moving must carry the raw value along; rewriting it through a typed setter would change
        // what Describe reports under the new key.
        store->MoveKey("k", "k.damaged");
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_EQ(store->Describe("k.damaged"), c.described);
    }
    // The counterpart: a proper int is found, and an absent key is described as "nothing", which
    // differs from a stored NULL.
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("n", -7);
    EXPECT_EQ(store->FindInt("n"), -7);
    EXPECT_EQ(store->Describe("absent"), "nothing");
}
