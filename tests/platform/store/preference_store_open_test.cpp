/*
 * Checks how opening a preference store copes with the state of the disk: missing folders, a file
 * shared by two stores, damaged content and places that cannot be written. A damaged file must be
 * renamed next to the original path, byte for byte, with one log line and a fresh persistent store
 * in its place. An unusable location must yield a store that works in memory and reports itself as
 * not persistent. The damage and fallback tests prepare the disk first, then start a log capture,
 * then call Open, so the captured lines belong to that opening.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "store_test_support.h"

namespace fs = std::filesystem;
using Platform::PreferenceStore;
using namespace std::string_literals;

// --- Files -----------------------------------------------------------------

TEST(PreferenceStoreFiles, CreatesMissingParentFolders) {
    // The test creates none of a, b and c itself, so Open has to make the whole chain before the
    // file can exist.
    const fs::path file = TestScratchDir() / "a" / "b" / "c" / "prefs.db";
    auto store = OpenClean(file);
    store->SetInt("game1_lv", 3);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(store->File(), file);
}

// Both stores are open before the first write, so a store that read its values only once at
// opening would fail here. The checks run in both directions and include a deletion.
TEST(PreferenceStoreFiles, TwoStoresOnOneFileSeeEachOthersWrites) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto first = OpenClean(file);
    auto second = OpenClean(file);
    first->SetInt("game1_balance", 900);
    EXPECT_EQ(second->GetInt("game1_balance"), 900);
    second->SetString("BGM", "MUTE");
    EXPECT_EQ(first->GetString("BGM"), "MUTE");
    second->DeleteAll();
    EXPECT_FALSE(first->HasKey("game1_balance"));
}

TEST(PreferenceStoreFiles, InMemoryStoreWorksAndKeepsNothing) {
    Platform::Log::Capture capture;
    {
        auto store = PreferenceStore::OpenInMemory();
        EXPECT_FALSE(store->IsPersistent());
        store->SetInt("game1_lv", 4);
        EXPECT_EQ(store->GetInt("game1_lv"), 4);
    }
    // A second in-memory store must not share data with the first, which is already destroyed by
    // now.
    EXPECT_FALSE(PreferenceStore::OpenInMemory()->HasKey("game1_lv"));
    EXPECT_TRUE(capture.Lines().empty());
}

// --- Damaged files ---------------------------------------------------------

namespace {

// A real store file spanning many pages, with its WAL folded in.
void WriteHealthyStore(const fs::path& file) {
    // The store closes when this function returns. The callers then read, cut or overwrite the
    // main file alone, so the data must have reached it by that point.
    auto store = OpenClean(file);
    // 400 values of 300 bytes are 120000 bytes, about 29 pages of 4096, which clears the 20 pages
    // that the truncation case demands.
    for (int i = 0; i < 400; ++i) store->SetString("k" + std::to_string(i), std::string(300, 'a' + i % 26));
}

// Builds a perfectly valid SQLite file that lacks the store's own table. Detecting damage
// therefore takes more than asking SQLite whether the file is readable.
void WriteForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Companions carry the copy's name plus -wal or -shm. Leaving them out makes one damaged
        // store count as one copy, however many files moved with it.
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

}  // namespace

// Every kind of damage must lead to the same outcome, so each case only supplies a way to produce
// the bad file and shares the checks.
TEST(PreferenceStoreDamage, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, std::string(10000, '\x5a') + "not a database"); }},
        {"short garbage", [](const fs::path& f) { WriteBytes(f, "garbage"); }},
        {"truncated in the middle",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             const auto size = fs::file_size(f);
             // Guards the case itself: with more than 20 pages, the half that is kept still has a
             // whole header and many pages, so only the missing tail is wrong.
             ASSERT_GT(size, 20u * 4096u);
             fs::resize_file(f, size / 2);
         }},
        {"scribbled pages",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             // Starting at 4096 spares the first page and its header. Each later block of 4096
             // bytes loses its first 64 bytes, so the file still looks like SQLite at the front.
             for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xee');
             WriteBytes(f, bytes);
         }},
        {"header overwritten",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             // The first 16 bytes of an SQLite file are its format signature. Zeroing them leaves
             // all the stored data in place but makes the file unrecognisable.
             bytes.replace(0, 16, 16, '\0');
             WriteBytes(f, bytes);
         }},
        {"another program's database", WriteForeignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one damaged copy is expected below, so each case needs a folder without the copy
        // left by the case before.
        const fs::path dir = TestScratchDir();
        const fs::path file = dir / "prefs.db";
        c.make(file);
        // Taken before Open, because afterwards the same path holds the new, empty store.
        const std::string original = ReadBytes(file);

        Platform::Log::Capture capture;
        auto store = PreferenceStore::Open(file);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string& line = capture.Lines().front();

        const auto copies = DamagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << line;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole database files.
        EXPECT_TRUE(ReadBytes(copies.front()) == original) << "the damaged file must be kept as it was";
        EXPECT_NE(line.find("Preference store " + file.string() + " was damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + copies.front().string() + " and started empty"), std::string::npos)
            << line;

        EXPECT_TRUE(store->IsPersistent());
        // The healthy store that several cases start from did contain k1, so finding it here would
        // mean old data leaked into the fresh store.
        EXPECT_FALSE(store->HasKey("k1"));
        store->SetInt("game1_balance", 1000);
        // Closing first matters: assigning directly would open the second store while the first
        // was still alive. This way the value has to come from the file.
        store.reset();
        store = OpenClean(file);
        EXPECT_EQ(store->GetInt("game1_balance"), 1000);
    }
}

TEST(PreferenceStoreDamage, CompanionFilesMoveWithTheDamagedFile) {
    const fs::path dir = TestScratchDir();
    const fs::path file = dir / "prefs.db";
    WriteBytes(file, "garbage main file");
    // SQLite looks for these exact names beside prefs.db, so companions left behind would sit next
    // to the new database.
    WriteBytes(dir / "prefs.db-wal", "garbage wal");
    WriteBytes(dir / "prefs.db-shm", "garbage shm");

    Platform::Log::Capture capture;
    auto store = PreferenceStore::Open(file);
    EXPECT_TRUE(capture.Contains("was damaged")) << capture.Lines().size();
    const auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    // The companions keep their suffix after the new name, so the moved set still fits together as
    // one database.
    const std::string moved = copies.front().string();
    EXPECT_EQ(ReadBytes(moved), "garbage main file");
    EXPECT_EQ(ReadBytes(moved + "-wal"), "garbage wal");
    // The -shm is only an index SQLite rebuilds; it just has to go along.
    EXPECT_TRUE(fs::exists(moved + "-shm"));
    store->SetString("PlayDate", "now");
    EXPECT_EQ(store->GetString("PlayDate"), "now");
}

TEST(PreferenceStoreDamage, TakenNameGetsACounter) {
    const fs::path dir = TestScratchDir();
    const fs::path file = dir / "prefs.db";
    // Occupy the names for every second this test might run in.
    std::set<std::string> taken;
    // Open stamps the name at a moment the test cannot fix. Filling 12 consecutive seconds, from
    // one before now to ten after, makes the plain name taken whichever of them it hits.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 10; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        // The stamp must match the store's own naming in format and in local time, or the occupied
        // names would never collide.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string name = "prefs.db.damaged-"s + stamp;
        WriteBytes(dir / name, "earlier copy");
        taken.insert(name);
    }
    WriteBytes(file, "garbage");

    Platform::Log::Capture capture;
    auto store = PreferenceStore::Open(file);
    int moved = 0;
    for (const auto& copy : DamagedCopies(dir)) {
        const std::string name = copy.filename().string();
        // Copies placed by the test must survive untouched; anything else in the list was made by
        // Open.
        if (taken.contains(name)) {
            EXPECT_EQ(ReadBytes(copy), "earlier copy") << name;
            continue;
        }
        ++moved;
        ASSERT_TRUE(name.ends_with("-2")) << name;
        // Cutting the two characters of "-2" must give an occupied name, which shows that the
        // counter is added to the plain name and starts at 2.
        EXPECT_TRUE(taken.contains(name.substr(0, name.size() - 2))) << name;
        EXPECT_EQ(ReadBytes(copy), "garbage");
        EXPECT_TRUE(capture.Contains(copy.string())) << name;
    }
    // Without this count the test would pass even if nothing had been moved, since the loop would
    // then check only the earlier copies.
    EXPECT_EQ(moved, 1);
}

// --- Unusable locations ----------------------------------------------------

TEST(PreferenceStoreFallback, UnusableLocationGivesAMemoryStore) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;  // returns the store file
    };
    const Case cases[] = {
        {"parent is a regular file",
         [](const fs::path& dir) {
             // A regular file in the middle of the path means the parent folder can neither be
             // found nor created.
             WriteBytes(dir / "blocker", "a file, not a folder");
             return dir / "blocker" / "prefs.db";
         }},
        {"store path is a folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "prefs.db" / "inside");
             return dir / "prefs.db";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.make(TestScratchDir());

        Platform::Log::Capture capture;
        auto store = PreferenceStore::Open(file);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string& line = capture.Lines().front();
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find("progress will not be kept"), std::string::npos) << line;
        EXPECT_TRUE(DamagedCopies(file.parent_path().parent_path()).empty());

        EXPECT_FALSE(store->IsPersistent());
        store->SetInt("game1_balance", 1000);
        store->SetString("BGM", "MUTE");
        EXPECT_EQ(store->GetInt("game1_balance"), 1000);
        EXPECT_EQ(store->GetString("BGM"), "MUTE");
        // Still the single line from opening: writing to the fallback store must not repeat the
        // warning.
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
}

TEST(PreferenceStoreFallback, ReadOnlyFolderGivesAMemoryStore) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path dir = TestScratchDir() / "locked";
    fs::create_directories(dir);
    // Read and execute without write lets the folder be entered and listed, but no file can be
    // created in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    Platform::Log::Capture capture;
    auto store = PreferenceStore::Open(dir / "prefs.db");
    // Open has already made its choice on the locked folder, so access can return before the
    // checks without changing their result.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(capture.Contains("progress will not be kept"));
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("game1_lv", 2);
    EXPECT_EQ(store->GetInt("game1_lv"), 2);
}
