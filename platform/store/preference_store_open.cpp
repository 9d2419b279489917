#include "platform/store/preference_store.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"

// Opening the file: checking that it is ours and sound, moving a damaged one
// aside, and falling back to read-only or memory.

namespace fs = std::filesystem;

namespace Platform {

namespace {

// Marks the file as ours, so another program's database is not mistaken for
// an empty store ("TskP").
constexpr int kApplicationId = 0x54736b50;
// Long enough to ride out a second instance of the game writing at once.
constexpr int kBusyTimeoutMs = 2000;

// No column type on value: SQLite keeps each value in the class it was bound
// with (integer, real, blob) and never converts it.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(key BLOB NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID";

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

// A file name as an SQLite URI path: what URIs reserve is escaped.
std::string UriPath(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
            out += fmt::format("%{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Renames the file and its -wal and -shm companions to a free
// "<file>.damaged-<time>[-n]" name. The WAL must move too: left behind, it
// would be replayed into the fresh file.
bool MoveAside(const fs::path& file, fs::path& moved, std::string& error) {
    const fs::path base = WithSuffix(file, ".damaged-" + Timestamp());
    moved = base;
    for (int n = 2; Exists(moved) || Exists(WithSuffix(moved, "-wal")) || Exists(WithSuffix(moved, "-shm")); ++n) {
        moved = WithSuffix(base, "-" + std::to_string(n));
    }
    std::vector<std::pair<fs::path, fs::path>> done;
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        const fs::path to = WithSuffix(moved, suffix);
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            error = fmt::format("cannot rename {}: {}", from.string(), ec.message());
            for (auto& [original, renamed] : done) fs::rename(renamed, original, ec);
            return false;
        }
        done.emplace_back(from, to);
    }
    return true;
}

}  // namespace

struct PreferenceStore::Attempt {
    enum class Outcome { Ready, Damaged, Unusable };
    Outcome outcome = Outcome::Ready;
    std::string reason;
};

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() { Disconnect(); }

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore({}));
    const Attempt attempt = store->Connect(":memory:");
    if (attempt.outcome != Attempt::Outcome::Ready) {
        Log::Write(
            fmt::format("Preference store in memory cannot be created ({}); nothing will be kept", attempt.reason));
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(absolute));
    store->meantForFile_ = true;
    const std::string name = absolute.string();

    // A failure here shows up as a clearer error when SQLite opens the file.
    if (absolute.has_parent_path()) fs::create_directories(absolute.parent_path(), ec);

    std::string problem;
    Attempt attempt = store->Connect(name);
    if (attempt.outcome == Attempt::Outcome::Ready) {
        store->persistent_ = true;
        return store;
    }
    if (attempt.outcome == Attempt::Outcome::Damaged) {
        store->Disconnect();
        fs::path moved;
        std::string error;
        if (!MoveAside(absolute, moved, error)) {
            problem = fmt::format("was damaged ({}) and could not be moved aside ({}); left it as it is",
                                  attempt.reason, error);
        } else {
            const Attempt fresh = store->Connect(name);
            if (fresh.outcome == Attempt::Outcome::Ready) {
                store->persistent_ = true;
                Log::Write(fmt::format("Preference store {} was damaged ({}); moved it to {} and started empty", name,
                                       attempt.reason, moved.string()));
                return store;
            }
            problem = fmt::format("was damaged ({}); moved it to {} but cannot create a new one ({})", attempt.reason,
                                  moved.string(), fresh.reason);
        }
    } else {
        // Read-only, a read-only folder or a full disk: the stored progress still shows.
        std::string readOnlyReason;
        if (store->ConnectReadOnly(readOnlyReason)) {
            Log::Write(fmt::format(
                "Preference store {} cannot be written ({}); opened it read-only: progress will not be saved", name,
                attempt.reason));
            return store;
        }
        problem = fmt::format("cannot be opened ({}; read-only: {})", attempt.reason, readOnlyReason);
    }

    store->Disconnect();
    const Attempt memory = store->Connect(":memory:");
    Log::Write(fmt::format("Preference store {} {}; {}", name, problem,
                           memory.outcome == Attempt::Outcome::Ready ? "using memory only, progress will not be kept"
                                                                     : "no memory store either, nothing will be kept"));
    return store;
}

bool PreferenceStore::ConnectReadOnly(std::string& reason) {
    const std::string uri = "file:" + UriPath(file_.string());
    // Without write access to the folder SQLite cannot make the WAL's
    // shared-memory file; immutable reads the file as it lies.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        const Attempt attempt = Connect(uri + mode, true);
        if (attempt.outcome == Attempt::Outcome::Ready) {
            persistent_ = true;
            readOnly_ = true;
            return true;
        }
        reason = attempt.reason;
    }
    return false;
}

PreferenceStore::Attempt PreferenceStore::Connect(const std::string& name, bool readOnly) {
    using Outcome = Attempt::Outcome;
    auto fail = [this](int rc) {
        Attempt attempt;
        attempt.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Unusable;
        attempt.reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // The OS error says why a file could not be opened or written; for
        // other codes it may be stale.
        const int primary = rc & 0xff;
        const bool fromOs = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL;
        if (const int error = fromOs && db_ ? sqlite3_system_errno(db_) : 0) {
            attempt.reason += fmt::format(": {}", std::strerror(error));
        }
        Disconnect();
        return attempt;
    };
    auto damaged = [this](std::string reason) {
        Disconnect();
        return Attempt{Outcome::Damaged, std::move(reason)};
    };
    // Runs a pragma or statement and hands back its first column as text.
    auto query = [this](const char* sql, std::string& first) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                first = text ? text : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                first.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        return rc;
    };

    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file proves to be ours and sound, closing must not fold the
    // WAL into it or delete the WAL: both belong to the copy we move aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        Disconnect();
        return Attempt{Outcome::Unusable, "the file is read-only"};
    }

    // Only reads until the file is known to be ours.
    std::string result;
    if ((rc = query("PRAGMA quick_check", result)) != SQLITE_OK) return fail(rc);
    if (result != "ok") return damaged("integrity check: " + result);
    if ((rc = query("PRAGMA application_id", result)) != SQLITE_OK) return fail(rc);
    const std::string applicationId = result;
    if ((rc = query("SELECT count(*) FROM sqlite_schema", result)) != SQLITE_OK) return fail(rc);
    const bool fresh = applicationId == "0" && result == "0";
    if (!fresh && applicationId != std::to_string(kApplicationId)) return damaged("not a preference store");
    if (readOnly && fresh) {
        Disconnect();
        return Attempt{Outcome::Unusable, "it holds nothing yet"};
    }

    // Any journal mode SQLite settles on still commits atomically; WAL only
    // makes the frequent small writes cheaper.
    if (!readOnly && (rc = query("PRAGMA journal_mode=WAL", result)) != SQLITE_OK) return fail(rc);
    if (!readOnly && (rc = query("PRAGMA synchronous=FULL", result)) != SQLITE_OK) return fail(rc);
    if (fresh) {
        // One transaction, so a crash here leaves the file new.
        const std::string init =
            fmt::format("BEGIN IMMEDIATE; PRAGMA application_id={}; {}; COMMIT", kApplicationId, kCreateSchema);
        rc = sqlite3_exec(db_, init.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT value, kind FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [target, sql] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        // A plain SQL error here means the table is not the one we create.
        if (rc != SQLITE_OK) {
            return (rc & 0xff) == SQLITE_ERROR ? damaged(fmt::format("unexpected schema: {}", sqlite3_errmsg(db_)))
                                               : fail(rc);
        }
    }
    if (!readOnly) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

void PreferenceStore::Disconnect() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    persistent_ = false;
    readOnly_ = false;
}

}  // namespace Platform
