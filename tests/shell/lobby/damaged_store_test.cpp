/*
 * Runs the lobby on store files that are damaged or cannot be written, and checks three things:
 * what the player sees, what the next save does, and what the file holds afterwards. Each case
 * prepares a closed file, starts a LobbyGame on it, compares the texts, then credits coins or buys
 * a pack and lets the game go. The file is then read with SQLite directly, so the preference store
 * cannot hide a value it refuses to read. That order matters, because locks must outlast the game
 * and the reading must follow its last write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/purchase/sandbox_purchase_service.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/preference_store.h"
#include "themed/save/saved_state.h"
#include "shell/lobby/lobby.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/notice/store_notice.h"
#include "shell/coin_shop/coin_purchases.h"
#include "shell/coin_shop/coin_shop.h"
#include "shell/skins/skin_setup.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;

// The 100 coins of "small" return in the purchase case, both in the balance of 1700 and in the
// "credited,small,100" row.
const std::vector<Platform::CoinProduct> kProducts = {{"small", "Pouch", 100, "$0.99", "coin_pack_1"}};
// The old transaction id in the purchase case contains this time, so an id made from time and
// count alone would come up again.
constexpr std::time_t kNow = 1700000000;

// Works on its own connection. A failed ASSERT leaves only this function, so the calling test runs
// on with the failure recorded.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    // SQLite allocates the message, so it is released here; freeing null does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every key of the store file as "key type value", in key order; damaged-file copies beside it count too.
std::vector<std::string> Held(const fs::path& file) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Read-only, so the check can neither create a missing file nor change what it is about to
    // list.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {"<unreadable>"};
    sqlite3_stmt* statement = nullptr;
    // Keys are stored as blobs, hence the casts. typeof keeps the integer 1600 apart from the text
    // '1600'. Joining a NULL would turn the whole row into NULL, so ifnull puts an empty text
    // there and the row reads "null " with its trailing space. Skin rows and the hourly stamp are
    // left out.
    sqlite3_prepare_v2(db,
                       "SELECT CAST(key AS TEXT) || ' ' || typeof(value) || ' ' || ifnull(CAST(value AS TEXT), '') "
                       "FROM prefs WHERE CAST(key AS TEXT) NOT GLOB 'skin*' AND CAST(key AS TEXT) != 'PlayDate' "
                       "ORDER BY key",
                       -1, &statement, nullptr);
    // The statement stays null if preparing it failed, for example without a prefs table, and the
    // list then has no rows from the store.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // Must come before the close, which SQLite refuses while a statement is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Only the start of a copy's name is compared, and each copy adds the same marker, so the
    // expected rows need not know the rest of the name.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0)
            rows.push_back("<file moved aside>");
    return rows;
}

// Makes a file or folder unwritable even for root (chattr +i), and writable again when it goes.
struct Immutable {
    // The destructor takes the flag off, so a copy would unlock the path when it went. The cases
    // hold these by unique_ptr, which lets the vector grow without copying one.
    fs::path path;
    // Stays false where chattr is missing, not permitted or not supported by the file system; the
    // test then skips the case.
    bool made = false;
    explicit Immutable(fs::path p) : path(std::move(p)) {
        made = std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~Immutable() {
        if (made) std::system(("chattr -i '" + path.string() + "' 2>/dev/null").c_str());
    }
};

// The lobby with the crediting object, the notice line and the sandbox store, on a store file.
struct LobbyGame : ShellRun {
    explicit LobbyGame(const fs::path& file) {
        // This and the chosen machine are not part of the runtime, so they are put back for each
        // game, or one case could affect the next.
        Lobby::lastChosen = 0;
        MACHINE_SELECTED::Select(SkinSetup{});
        runtime.localClock.Set(kNow);
        // The store must be open before the next statement, which builds the purchase service on
        // it.
        runtime.OpenPrefs(file);
        runtime.purchases =
            std::make_unique<Platform::SandboxPurchaseService>(*runtime.prefs, runtime.localClock, kProducts);
        AddPurchaseCrediting(runtime);
        AddStoreNotice(runtime);
        CatalogueSkin machine;
        machine.name = "M0";
        RegisterLobbyScene(runtime.scenes, {machine});
        for (const char* name : {"Machine", "Shop", "Settings"}) runtime.scenes.Register(name, [](Platform::Scene&) {});
        runtime.scenes.Load("Lobby");
        Frames(2);
    }
    std::string Notice() const {
        const std::string text = Text("Text Store Notice");
        return text == "<none>" ? "" : text;
    }
};

// Credit500 calls the shop's crediting directly; BuySmall goes through the purchase service and
// also leaves a transaction row.
enum class NextSave { Credit500, BuySmall };

struct Case {
    const char* what;
    // Fills the store file (closed), and may make it unwritable.
    std::function<void(const fs::path& file, std::vector<std::unique_ptr<Immutable>>& locks)> setUp;
    NextSave next;
    // What the player sees: the lobby's balance, level, experience and notice line.
    std::string balance, level, exp, notice;
    // What the store file holds after the next save.
    std::vector<std::string> held;
};

// A store as the game leaves it, with the balance key's value replaced by `value` (SQL).
auto WithBalance(const std::string& value) {
    // Captures the text by value, because the case runs it long after the argument has gone.
    return [value](const fs::path& file, std::vector<std::unique_ptr<Immutable>>&) {
        // The numbers are balance, level, experience and the experience needed. The store is a
        // temporary that closes at the end of this statement, before Sql opens the same file.
        Corvala::Slot::Save(*Platform::PreferenceStore::Open(file), {1600, 3, 40, 400});
        // The key is compared as a blob, because in SQLite a text never equals a blob: a plain
        // string would match no row and report no error. The value is pasted in as SQL, so '1600'
        // in quotes stores text and 1600.5 a float.
        Sql(file, "UPDATE prefs SET value = " + value + " WHERE key = CAST('game1_balance' AS BLOB)");
    };
}
auto WithRecord(int lv, int exp, int expNext, const std::string& edit = "") {
    return [=](const fs::path& file, std::vector<std::unique_ptr<Immutable>>&) {
        Corvala::Slot::Save(*Platform::PreferenceStore::Open(file), {1600, lv, exp, expNext});
        if (!edit.empty()) Sql(file, edit);
    };
}
// 1600 coins at level 3 on a file that cannot be written: the file itself, or its folder.
auto Unwritable(bool folder) {
    return [folder](const fs::path& file, std::vector<std::unique_ptr<Immutable>>& locks) {
        Corvala::Slot::Save(*Platform::PreferenceStore::Open(file), {1600, 3, 40, 400});
        // Locked only after the record is written. Locking the folder leaves the file itself
        // writable but stops new files beside it, such as the journal SQLite needs for a change.
        locks.push_back(std::make_unique<Immutable>(folder ? file.parent_path() : file));
    };
}

// Builds rows in the form Held returns, "key type value", for a record whose four values are all
// integers. Rows for set-aside values or transactions come in through more.
std::vector<std::string> Record(int balance, int lv, int exp, int expNext, std::vector<std::string> more = {}) {
    std::vector<std::string> rows = {
        "game1_balance integer " + std::to_string(balance), "game1_exp integer " + std::to_string(exp),
        "game1_expNext integer " + std::to_string(expNext), "game1_lv integer " + std::to_string(lv)};
    rows.insert(rows.end(), more.begin(), more.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(DamagedStore, EachDamageIsShownReportedAndKeptThroughTheNextSave) {
    // A balance of the wrong type or size shows as 1000 and is kept in a ".damaged" row, so a
    // credit of 500 stores 1500. The value -7 is an ordinary integer: it counts as 0, gives 500
    // and leaves no such row. An impossible level or requirement shows as level 1 with 0 / 100 but
    // stays in the file unchanged, because crediting coins rewrites the balance alone.
    const Case cases[] = {
        {"a balance stored as text", WithBalance("'1600'"), NextSave::Credit500, "1000", "3", "40 / 400", "",
         Record(1500, 3, 40, 400, {"game1_balance.damaged text 1600"})},
        {"a balance stored as a float", WithBalance("1600.5"), NextSave::Credit500, "1000", "3", "40 / 400", "",
         Record(1500, 3, 40, 400, {"game1_balance.damaged real 1600.5"})},
        {"a balance above 32 bits", WithBalance("5000000000"), NextSave::Credit500, "1000", "3", "40 / 400", "",
         Record(1500, 3, 40, 400, {"game1_balance.damaged integer 5000000000"})},
        {"a NULL balance", WithBalance("NULL"), NextSave::Credit500, "1000", "3", "40 / 400", "",
         Record(1500, 3, 40, 400, {"game1_balance.damaged null "})},
        {"a negative balance", WithBalance("-7"), NextSave::Credit500, "0", "3", "40 / 400", "",
         Record(500, 3, 40, 400)},
        {"level 0", WithRecord(0, 40, 400), NextSave::Credit500, "1600", "1", "0 / 100", "", Record(2100, 0, 40, 400)},
        {"level -7", WithRecord(-7, 40, 400), NextSave::Credit500, "1600", "1", "0 / 100", "",
         Record(2100, -7, 40, 400)},
        {"a requirement of 0", WithRecord(3, 64, 0), NextSave::Credit500, "1600", "1", "0 / 100", "",
         Record(2100, 3, 64, 0)},
        {"a level stored as text",
         WithRecord(3, 40, 400, "UPDATE prefs SET value = 'three' WHERE key = CAST('game1_lv' AS BLOB)"),
         NextSave::Credit500,
         "1600",
         "1",
         "40 / 400",
         "",
         {"game1_balance integer 2100", "game1_exp integer 40", "game1_expNext integer 400",
          "game1_lv.damaged text three"}},
        {"a read-only file", Unwritable(false), NextSave::Credit500, "1600", "3", "40 / 400", StoreNotice::kCannotSave,
         Record(1600, 3, 40, 400)},
        {"a read-only folder", Unwritable(true), NextSave::Credit500, "1600", "3", "40 / 400", StoreNotice::kCannotSave,
         Record(1600, 3, 40, 400)},
        {"a file that is no store", [](const fs::path& file, auto&) { std::ofstream(file) << std::string(4096, 'x'); },
         NextSave::Credit500, "1000", "1", "0 / 100", "", Record(1500, 1, 0, 100, {"<file moved aside>"})},
        {"a sandbox transaction id that comes back (the old count reset)",
         [](const fs::path& file, auto&) {
             auto store = Platform::PreferenceStore::Open(file);
             Corvala::Slot::Save(*store, {1600, 3, 40, 400});
             // An earlier purchase under this id is already marked as credited. Were the id given
             // out again, the new purchase would look paid, so the case expects a second row and
             // 100 more coins.
             store->SetString("purchase_sandbox-1700000000-1", "credited,small,100");
             // Puts the count back to 0 as if it had been lost; the expected rows show it still 0
             // after the purchase.
             store->SetInt(Platform::SandboxPurchaseService::kCountKey, 0);
         },
         NextSave::BuySmall, "1600", "3", "40 / 400", "",
         Record(1700, 3, 40, 400,
                {"purchase_<new> blob credited,small,100", "purchase_sandbox-1700000000-1 blob credited,small,100",
                 "sandbox_purchases integer 0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = TestStoreFile();
        // Lives outside the game's block, so a lock holds until it is cleared below, and is also
        // released when a case is skipped.
        std::vector<std::unique_ptr<Immutable>> locks;
        c.setUp(file, locks);
        if (!locks.empty() && !locks.back()->made) {
            std::cout << "skipped \"" << c.what << "\": chattr cannot make it unwritable here\n";
            continue;
        }
        {
            // The block ends the game, and its hold on the store, before the file is unlocked and
            // read.
            LobbyGame game(file);
            EXPECT_EQ(game.Text("Text Balance"), c.balance) << "before the save";
            EXPECT_EQ(game.Text("Text Level"), c.level);
            EXPECT_EQ(game.Text("Text Exp"), c.exp);
            EXPECT_EQ(game.Notice(), c.notice);
            shop& crediting = *game.runtime.world.Find("Coin Purchases")->GetComponent<shop>();
            if (c.next == NextSave::Credit500)
                crediting.PurchaseSuccsess(500);
            else
                EXPECT_TRUE(game.runtime.purchases->Purchase("small"));
            game.Frames(2);
            // The balance after the save: the shown one moved on by what was credited, unless nothing can be kept.
            if (c.notice.empty()) {
                // Counts on from the shown balance, not the stored one: the row with -7 shows 0
                // and must go to 500.
                const int shown = std::stoi(c.balance) + (c.next == NextSave::Credit500 ? 500 : 100);
                EXPECT_EQ(game.Text("Text Balance"), std::to_string(shown)) << "after the save";
            }
        }
        // Released only after the game has gone, so nothing it writes on its way out can reach a
        // locked file.
        locks.clear();
        std::vector<std::string> held = Held(file);
        // A new transaction id is random: its row is matched by its shape.
        for (std::string& row : held)
            if (row.rfind("purchase_sandbox-", 0) == 0 && row.find("sandbox-1700000000-1") == std::string::npos &&
                row.size() > 50)
                row = "purchase_<new>" + row.substr(row.find(' '));
        // Sorted again because renaming a row can change its place: "purchase_<new>" comes before
        // "purchase_sandbox".
        std::sort(held.begin(), held.end());
        std::vector<std::string> expected = c.held;
        std::sort(expected.begin(), expected.end());
        // Compares the whole lists, so a row too many fails as surely as a lost one.
        EXPECT_EQ(held, expected);
    }
}

}  // namespace
