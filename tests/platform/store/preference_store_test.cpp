#include "platform/store/preference_store.h"
#include "fixtures/refused_writes.h"
#include "fixtures/scratch_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/pref_path.h"

namespace fs = std::filesystem;
using Platform::PreferenceStore;
using namespace std::string_literals;

namespace {

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens a store that must come up healthy and without complaint.
std::unique_ptr<PreferenceStore> OpenClean(const fs::path& file) {
    Platform::Log::Capture capture;
    auto store = PreferenceStore::Open(file);
    EXPECT_TRUE(store->IsPersistent()) << file;
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    return store;
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestScratchDir();
        file_ = dir_ / "prefs.db";
        store_ = OpenClean(file_);
    }
    void Reopen() {
        store_.reset();
        store_ = OpenClean(file_);
    }

    fs::path dir_;
    fs::path file_;
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace

// --- Values and types ------------------------------------------------------

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheCallersDefault) {
    EXPECT_FALSE(store_->HasKey("game1_balance"));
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
        store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store_->GetInt("int" + std::to_string(i), 42), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) {
            EXPECT_EQ(Bits(store_->GetFloat("float" + std::to_string(i), 42.f)), Bits(floats[i])) << floats[i];
        }
        for (size_t i = 0; i < std::size(strings); ++i) {
            EXPECT_EQ(store_->GetString("string" + std::to_string(i), "default"), strings[i]) << i;
        }
        EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 42.f)));
    };

    Platform::Log::Capture capture;
    write();
    check("same session");
    Reopen();
    check("after reopen");
    EXPECT_TRUE(capture.Lines().empty());
}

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
        EXPECT_TRUE(store_->HasKey(c.key));
        EXPECT_EQ(store_->GetInt(c.key, -5), c.asInt.value_or(-5));
        EXPECT_EQ(store_->GetString(c.key, "default"), c.asString.value_or("default"));
        EXPECT_EQ(store_->GetFloat(c.key, -5.f), c.asFloat.value_or(-5.f));
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    store_->SetInt("k", 5);
    store_->SetString("k", "text");
    EXPECT_EQ(store_->GetInt("k", -1), -1);
    EXPECT_EQ(store_->GetString("k"), "text");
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
    const std::string keys[] = {
        "",           "key",
        "Key",        "key ",
        " key",       "key\0"s,
        "key\0tail"s, "it's",
        "say \"hi\"", "x'); DELETE FROM prefs; --",
        "%_*?",       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x8e\xb0",
        "\xff",       std::string(5000, 'k'),
    };
    for (size_t i = 0; i < std::size(keys); ++i) store_->SetInt(keys[i], static_cast<int>(i) + 100);

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < std::size(keys); ++i) {
            EXPECT_TRUE(store_->HasKey(keys[i])) << i;
            EXPECT_EQ(store_->GetInt(keys[i]), static_cast<int>(i) + 100) << i;
        }
        EXPECT_FALSE(store_->HasKey("KEY"));
        EXPECT_FALSE(store_->HasKey("ke"));
    };
    check("same session");
    Reopen();
    check("after reopen");

    // A default-constructed view has no data pointer; it is still the empty key.
    store_->SetInt(std::string_view{}, 7);
    EXPECT_EQ(store_->GetInt(""), 7);
    store_->SetString("empty value", std::string_view{});
    EXPECT_EQ(store_->GetString("empty value", "default"), "");

    store_->DeleteKey("");
    EXPECT_FALSE(store_->HasKey(std::string_view{}));
    EXPECT_TRUE(store_->HasKey("key"));
    EXPECT_TRUE(store_->HasKey("key\0"s));
}

TEST_F(PreferenceStoreTest, KeysStartingWithAPrefixComeInByteOrder) {
    for (const std::string& key : {"purchase_b"s, "purchase_a"s, "purchases"s, "purchase"s, "Purchase_c"s,
                                   "purchase_\0x"s, "game1_balance"s, "%_x"s})
        store_->SetString(key, "v");
    EXPECT_EQ(store_->KeysStartingWith("purchase_"),
              (std::vector<std::string>{"purchase_\0x"s, "purchase_a", "purchase_b"}));
    EXPECT_EQ(store_->KeysStartingWith("%_"), std::vector<std::string>{"%_x"}) << "no pattern characters";
    EXPECT_TRUE(store_->KeysStartingWith("nothing").empty());
    EXPECT_EQ(store_->KeysStartingWith("").size(), 8u);
}

TEST_F(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    store_->SetInt("game1_balance", 1000);
    store_->SetFloat("skin3_unlocked", 0.f);
    store_->SetString("SFX", "MUTE");

    Platform::Log::Capture capture;
    store_->DeleteKey("skin3_unlocked");
    store_->DeleteKey("never-written");
    EXPECT_TRUE(capture.Lines().empty());

    EXPECT_FALSE(store_->HasKey("skin3_unlocked"));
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
    store_->DeleteAll();
    Reopen();
    EXPECT_FALSE(store_->HasKey("game1_balance"));
}

// --- Files -----------------------------------------------------------------

TEST(PreferenceStoreFiles, CreatesMissingParentFolders) {
    const fs::path file = TestScratchDir() / "a" / "b" / "c" / "prefs.db";
    auto store = OpenClean(file);
    store->SetInt("game1_lv", 3);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(store->File(), file);
}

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
    EXPECT_FALSE(PreferenceStore::OpenInMemory()->HasKey("game1_lv"));
    EXPECT_TRUE(capture.Lines().empty());
}

// --- Damaged files ---------------------------------------------------------

namespace {

// A real store file spanning many pages, with its WAL folded in.
void WriteHealthyStore(const fs::path& file) {
    auto store = OpenClean(file);
    for (int i = 0; i < 400; ++i) store->SetString("k" + std::to_string(i), std::string(300, 'a' + i % 26));
}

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
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

}  // namespace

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
             ASSERT_GT(size, 20u * 4096u);
             fs::resize_file(f, size / 2);
         }},
        {"scribbled pages",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xee');
             WriteBytes(f, bytes);
         }},
        {"header overwritten",
         [](const fs::path& f) {
             WriteHealthyStore(f);
             std::string bytes = ReadBytes(f);
             bytes.replace(0, 16, 16, '\0');
             WriteBytes(f, bytes);
         }},
        {"another program's database", WriteForeignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TestScratchDir();
        const fs::path file = dir / "prefs.db";
        c.make(file);
        const std::string original = ReadBytes(file);

        Platform::Log::Capture capture;
        auto store = PreferenceStore::Open(file);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string& line = capture.Lines().front();

        const auto copies = DamagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << line;
        EXPECT_TRUE(ReadBytes(copies.front()) == original) << "the damaged file must be kept as it was";
        EXPECT_NE(line.find("Preference store " + file.string() + " was damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("moved it to " + copies.front().string() + " and started empty"), std::string::npos)
            << line;

        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("k1"));
        store->SetInt("game1_balance", 1000);
        store.reset();
        store = OpenClean(file);
        EXPECT_EQ(store->GetInt("game1_balance"), 1000);
    }
}

TEST(PreferenceStoreDamage, CompanionFilesMoveWithTheDamagedFile) {
    const fs::path dir = TestScratchDir();
    const fs::path file = dir / "prefs.db";
    WriteBytes(file, "garbage main file");
    WriteBytes(dir / "prefs.db-wal", "garbage wal");
    WriteBytes(dir / "prefs.db-shm", "garbage shm");

    Platform::Log::Capture capture;
    auto store = PreferenceStore::Open(file);
    EXPECT_TRUE(capture.Contains("was damaged")) << capture.Lines().size();
    const auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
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
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 10; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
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
        if (taken.contains(name)) {
            EXPECT_EQ(ReadBytes(copy), "earlier copy") << name;
            continue;
        }
        ++moved;
        ASSERT_TRUE(name.ends_with("-2")) << name;
        EXPECT_TRUE(taken.contains(name.substr(0, name.size() - 2))) << name;
        EXPECT_EQ(ReadBytes(copy), "garbage");
        EXPECT_TRUE(capture.Contains(copy.string())) << name;
    }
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
        EXPECT_EQ(capture.Lines().size(), 1u);
    }
}

TEST(PreferenceStoreFallback, ReadOnlyFolderGivesAMemoryStore) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path dir = TestScratchDir() / "locked";
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    Platform::Log::Capture capture;
    auto store = PreferenceStore::Open(dir / "prefs.db");
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(capture.Contains("progress will not be kept"));
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("game1_lv", 2);
    EXPECT_EQ(store->GetInt("game1_lv"), 2);
}

// --- Failures and crashes --------------------------------------------------

namespace {

// Kills and reaps a forked child unless the test already did.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
};

}  // namespace

TEST(PreferenceStoreFailures, FailedWriteIsLoggedAndKeepsTheOldValue) {
    const fs::path file = TestScratchDir() / "prefs.db";
    OpenClean(file)->SetInt("keep", 7);

    // The child plays a full disk: it may not grow any file past 64 KiB.
    Child child;
    child.pid = fork();
    ASSERT_NE(child.pid, -1);
    if (child.pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        Platform::Log::Capture capture;
        auto store = PreferenceStore::Open(file);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        store->SetString("big", std::string(1 << 20, 'x'));
        int failures = 0;
        if (capture.Lines().size() != 1) failures |= 1;
        if (!capture.Contains("Preference store " + file.string() + " could not save key \"big\"")) failures |= 2;
        if (store->HasKey("big")) failures |= 4;
        if (store->GetInt("keep") != 7) failures |= 8;
        store->SetInt("small", 1);
        if (store->GetInt("small") != 1) failures |= 16;
        _exit(failures);
    }
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    // 1: not one log line, 2: line lacks file or key, 4: failed value visible,
    // 8: old value lost, 16: store unusable afterwards.
    EXPECT_EQ(WEXITSTATUS(status), 0);

    auto store = OpenClean(file);
    EXPECT_EQ(store->GetInt("keep"), 7);
    EXPECT_FALSE(store->HasKey("big"));
}

TEST(PreferenceStoreCrash, KillDuringWritesKeepsAValueTheChildWrote) {
    const fs::path file = TestScratchDir() / "prefs.db";
    // How many reported writes to wait for before the kill, per round.
    for (const int waitFor : {1, 4, 15, 40, 80}) {
        SCOPED_TRACE(waitFor);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        Child child;
        child.pid = fork();
        ASSERT_NE(child.pid, -1);
        if (child.pid == 0) {
            close(pipeFds[0]);
            auto store = PreferenceStore::Open(file);
            if (!store->IsPersistent()) _exit(1);
            for (int i = 1;; ++i) {
                store->SetInt("counter", i);
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
        }
        close(pipeFds[1]);

        // Reports arrive as whole ints: pipe writes this small are atomic.
        int last = 0;
        auto readReport = [&] {
            int value = 0;
            if (read(pipeFds[0], &value, sizeof value) != sizeof value) return false;
            last = value;
            return true;
        };
        while (last < waitFor) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            ASSERT_EQ(poll(&ready, 1, 20000), 1) << "the child stopped reporting";
            ASSERT_TRUE(readReport()) << "the child exited early";
        }
        kill(child.pid, SIGKILL);
        child.Wait();
        while (readReport()) {}
        close(pipeFds[0]);

        auto store = OpenClean(file);
        const int stored = store->GetInt("counter", -1);
        EXPECT_GE(stored, last);
        EXPECT_LE(stored, last + 1);
    }
}

// --- Default location ------------------------------------------------------

namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(PreferenceStoreDefaultPath, FollowsXdgDataHomeThenHomeThenCurrentFolder) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    const fs::path here = fs::current_path();
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/Corvala/TeskSlots/prefs.db"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/Corvala/TeskSlots/prefs.db"},
        {"", "/home/ann", "/home/ann/.local/share/Corvala/TeskSlots/prefs.db"},
        {"/data/xdg", std::nullopt, "/data/xdg/Corvala/TeskSlots/prefs.db"},
        {std::nullopt, std::nullopt, here / "prefs.db"},
        {"", "", here / "prefs.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultPrefPath(), c.expected);
    }
}

TEST(PreferenceStoreDefaultPath, TheLogFollowsXdgStateHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/state/xdg", "/home/ann", "/state/xdg/Corvala/TeskSlots/tesk.log"},
        {std::nullopt, "/home/ann", "/home/ann/.local/state/Corvala/TeskSlots/tesk.log"},
        {"", "/home/ann", "/home/ann/.local/state/Corvala/TeskSlots/tesk.log"},
        {std::nullopt, std::nullopt, fs::path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        EnvOverride xdg("XDG_STATE_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultLogPath(), c.expected);
    }
}

// --- Groups of writes --------------------------------------------------------

namespace {

// A store whose file refuses any write of the key "refused", as a full disk
// or a damaged page would refuse one write in the middle of a group.
std::unique_ptr<PreferenceStore> StoreRefusingOneKey(const fs::path& file) {
    OpenClean(file)->SetInt("old", 1);
    RefuseWritesOf(file, "refused");
    return OpenClean(file);
}

}  // namespace

TEST_F(PreferenceStoreTest, GroupCommitsAllItsWritesAndNestedGroupsJoinIt) {
    const bool kept = store_->Transaction([&] {
        store_->SetInt("a", 1);
        EXPECT_TRUE(store_->Transaction([&] { store_->SetString("b", "two"); }));
        store_->SetFloat("c", 3.f);
        store_->DeleteKey("a");
        store_->SetInt("a", 4);
    });
    EXPECT_TRUE(kept);
    Reopen();
    EXPECT_EQ(store_->GetInt("a"), 4);
    EXPECT_EQ(store_->GetString("b"), "two");
    EXPECT_EQ(store_->GetFloat("c"), 3.f);
}

TEST(PreferenceStoreGroups, FailedWriteInTheMiddleUndoesTheWholeGroupWithOneLine) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto store = StoreRefusingOneKey(file);
    Platform::Log::Capture capture;
    const bool kept = store->Transaction([&] {
        store->SetInt("old", 2);
        store->SetInt("first", 1);
        // Inside a nested group: the failure still undoes the outer one.
        EXPECT_FALSE(store->Transaction([&] { store->SetInt("refused", 1); }));
        store->SetInt("after", 1);
    });
    EXPECT_FALSE(kept);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("could not save key \"refused\"")) << capture.Lines().front();
    EXPECT_TRUE(capture.Contains("undone")) << capture.Lines().front();
    const auto reopened = OpenClean(file);
    for (const PreferenceStore* reader : {store.get(), reopened.get()}) {
        EXPECT_EQ(reader->GetInt("old"), 1);
        EXPECT_FALSE(reader->HasKey("first"));
        EXPECT_FALSE(reader->HasKey("after"));
    }
    // The store takes single writes and groups again afterwards.
    store->SetInt("single", 5);
    EXPECT_TRUE(store->Transaction([&] { store->SetInt("grouped", 6); }));
    EXPECT_EQ(OpenClean(file)->GetInt("single"), 5);
    EXPECT_EQ(OpenClean(file)->GetInt("grouped"), 6);
}

TEST_F(PreferenceStoreTest, ExceptionInAGroupUndoesItAndPassesOn) {
    EXPECT_THROW(store_->Transaction([&] {
        store_->SetInt("a", 1);
        throw std::runtime_error("writer gave up");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store_->HasKey("a"));
    EXPECT_TRUE(store_->Transaction([&] { store_->SetInt("a", 2); }));
    Reopen();
    EXPECT_EQ(store_->GetInt("a"), 2);
}

TEST(PreferenceStoreGroups, OtherConnectionsSeeAGroupOnlyOnceItCommits) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto writer = OpenClean(file);
    auto reader = OpenClean(file);
    writer->Transaction([&] {
        writer->SetInt("a", 1);
        writer->SetInt("b", 2);
        EXPECT_FALSE(reader->HasKey("a"));
    });
    EXPECT_EQ(reader->GetInt("a"), 1);
    EXPECT_EQ(reader->GetInt("b"), 2);
}

// --- Commits that are refused, and what a caller learns of them ------------

namespace {

// The file's own view: what a second connection reads.
int Committed(const fs::path& file, const char* key) { return PreferenceStore::Open(file)->GetInt(key, -1); }

}  // namespace

TEST(PreferenceStoreCommits, WhatWaitsForACommitRunsOnlyOnceItIsKept) {
    struct Case {
        const char* what;
        bool grouped;
        bool refused;
        bool runs;
    };
    const Case cases[] = {
        {"a write on its own", false, false, true},
        {"a group that commits", true, false, true},
        {"a group whose commit is refused", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = TestScratchDir() / "prefs.db";
        auto store = PreferenceStore::Open(file);
        store->SetCommitFault([&] { return c.refused; });
        bool ran = false;
        bool ranInside = false;
        const auto write = [&] {
            store->SetInt("a", 1);
            store->WhenKept([&] { ran = true; });
            ranInside = ran;
        };
        if (c.grouped) {
            EXPECT_EQ(store->Transaction(write), !c.refused);
            EXPECT_FALSE(ranInside) << "ran before the commit";
        } else {
            write();
        }
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(Committed(file, "a"), c.runs ? 1 : -1);
    }
}

TEST(PreferenceStoreCommits, RefusedCommitsAreCountedUntilOneIsKeptAgain) {
    const fs::path file = TestScratchDir() / "prefs.db";
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->health(), PreferenceStore::Health::Ok);
    bool refuse = true;
    store->SetCommitFault([&] { return refuse; });
    Platform::Log::Capture log;
    store->SetInt("balance", 5);
    EXPECT_FALSE(store->Transaction([&] { store->SetInt("balance", 6); }));
    EXPECT_FALSE(store->CheckWrites());
    EXPECT_TRUE(log.Contains("refused on purpose (the store fault option)"));
    EXPECT_EQ(store->failedCommits(), 3);
    EXPECT_EQ(store->health(), PreferenceStore::Health::Failing);
    EXPECT_EQ(Committed(file, "balance"), -1);
    refuse = false;
    EXPECT_TRUE(store->CheckWrites());
    EXPECT_EQ(store->health(), PreferenceStore::Health::Ok);
    EXPECT_FALSE(store->HasKey("store_write_check"));
    EXPECT_EQ(store->failedCommits(), 3);
}

TEST(PreferenceStoreValues, AValueNoReaderTakesIsDescribedAndMovesWithItsType) {
    struct Case {
        const char* sql;
        const char* described;
    };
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
            store->SetInt("k", 1);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE prefs SET value = "s + c.sql;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        auto store = PreferenceStore::Open(file);
        EXPECT_EQ(store->FindInt("k"), std::nullopt);
        EXPECT_EQ(store->Describe("k"), c.described);
        store->MoveKey("k", "k.damaged");
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_EQ(store->Describe("k.damaged"), c.described);
    }
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("n", -7);
    EXPECT_EQ(store->FindInt("n"), -7);
    EXPECT_EQ(store->Describe("absent"), "nothing");
}
