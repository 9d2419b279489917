#include "platform/store/preference_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"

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

// SQLite turns a null pointer with length 0 into NULL; an empty key or value
// must stay an empty blob.
int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    const char* data = bytes.data() ? bytes.data() : "";
    return sqlite3_bind_blob64(statement, index, data, bytes.size(), SQLITE_STATIC);
}

// Keys may hold any bytes; the log stays one readable line.
std::string Printable(std::string_view key) {
    std::string out;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Resets a statement when the caller is done with it, so its locks and the
// bound (borrowed) bytes are released on every path.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        if (statement_) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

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

// The probe key CheckWrites writes and deletes again in one commit.
constexpr std::string_view kProbeKey = "store_write_check";
constexpr std::string_view kRefusedOnPurpose = "refused on purpose (the store fault option)";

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

// One lookup: positioned on the key's row when it exists with the wanted
// kind; resets the shared statement when it goes out of scope.
class PreferenceStore::Row {
public:
    Row(const PreferenceStore& store, std::string_view key, std::optional<Kind> kind)
        : use_(store.select_), statement_(store.select_) {
        if (!statement_) return;
        BindBytes(statement_, 1, key);
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) {
            found_ = !kind || sqlite3_column_int(statement_, 1) == static_cast<int>(*kind);
        } else if (rc != SQLITE_DONE) {
            Log::Write(fmt::format("Preference store {} could not read key \"{}\": {}", store.Name(), Printable(key),
                                   sqlite3_errmsg(store.db_)));
        }
    }
    explicit operator bool() const { return found_; }
    sqlite3_stmt* Value() const { return statement_; }

private:
    StatementUse use_;
    sqlite3_stmt* statement_;
    bool found_ = false;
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

std::string PreferenceStore::Name() const {
    if (file_.empty()) return "in memory";
    if (readOnly_) return file_.string() + " (read-only)";
    return persistent_ ? file_.string() : file_.string() + " (in memory)";
}

PreferenceStore::Health PreferenceStore::health() const {
    if (meantForFile_ && !persistent_) return Health::MemoryOnly;
    if (readOnly_) return Health::ReadOnly;
    return failing_ ? Health::Failing : Health::Ok;
}

bool PreferenceStore::Refused() { return commitFault_ && db_ && commitFault_(); }

void PreferenceStore::Committed() {
    failing_ = false;
    for (auto& done : std::exchange(whenKept_, {})) done();
}

void PreferenceStore::CommitFailed() {
    failing_ = true;
    ++failedCommits_;
    whenKept_.clear();
}

void PreferenceStore::WhenKept(std::function<void()> done) {
    if (transactionDepth_ > 0)
        whenKept_.push_back(std::move(done));
    else
        done();
}

bool PreferenceStore::CheckWrites() {
    return Transaction([this] {
        SetInt(kProbeKey, 1);
        DeleteKey(kProbeKey);
    });
}

void PreferenceStore::Run(sqlite3_stmt* statement, std::string_view what) {
    StatementUse use(statement);
    // The group is rolled back anyway: what follows a failure is not tried.
    if (!transactionFailure_.empty()) return;
    // A write on its own is its own commit.
    if (transactionDepth_ == 0 && Refused()) {
        Fail(what, kRefusedOnPurpose);
        return;
    }
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        Fail(what, sqlite3_errmsg(db_));
    else if (transactionDepth_ == 0)
        Committed();
}

// Outside a group the failure is logged at once; inside one, the group logs it.
void PreferenceStore::Fail(std::string_view what, std::string_view why) {
    const std::string failure = fmt::format("could not {}: {}", what, why);
    if (transactionDepth_ > 0) {
        if (transactionFailure_.empty()) transactionFailure_ = failure;
        return;
    }
    CommitFailed();
    Log::Write(fmt::format("Preference store {} {}", Name(), failure));
}

bool PreferenceStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool PreferenceStore::Transaction(const std::function<void()>& writes) {
    if (transactionDepth_ > 0 || !db_) {
        ++transactionDepth_;
        try {
            writes();
        } catch (...) {
            --transactionDepth_;
            throw;
        }
        --transactionDepth_;
        return transactionFailure_.empty();
    }
    // Immediate: the write lock is taken now, so no other writer can make
    // the commit fail halfway through the group.
    if (!Exec("BEGIN IMMEDIATE")) {
        CommitFailed();
        Log::Write(fmt::format("Preference store {} could not start a group of writes: {}; wrote nothing", Name(),
                               sqlite3_errmsg(db_)));
        return false;
    }
    transactionDepth_ = 1;
    transactionFailure_.clear();
    try {
        writes();
    } catch (...) {
        transactionDepth_ = 0;
        transactionFailure_.clear();
        whenKept_.clear();
        Exec("ROLLBACK");
        throw;
    }
    transactionDepth_ = 0;
    std::string failure = std::exchange(transactionFailure_, {});
    if (failure.empty() && Refused()) failure = fmt::format("could not commit: {}", kRefusedOnPurpose);
    if (failure.empty() && !Exec("COMMIT")) failure = fmt::format("could not commit: {}", sqlite3_errmsg(db_));
    if (failure.empty()) {
        Committed();
        return true;
    }
    // A failed COMMIT may leave the transaction open; ROLLBACK ends it either way.
    if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    CommitFailed();
    Log::Write(fmt::format("Preference store {} {}; the group of writes was undone", Name(), failure));
    return false;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Row row(*this, key, Kind::Int);
    if (!row || sqlite3_column_type(row.Value(), 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(row.Value(), 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Row row(*this, key, Kind::String);
    if (!row) return std::string(defaultValue);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(row.Value(), 0));
    const int size = sqlite3_column_bytes(row.Value(), 0);
    return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Row row(*this, key, Kind::Float);
    if (!row) return defaultValue;
    switch (sqlite3_column_type(row.Value(), 0)) {
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(row.Value(), 0));
        // SQLite stores a NaN as NULL.
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();
        default:
            return defaultValue;
    }
}

bool PreferenceStore::HasKey(std::string_view key) const { return static_cast<bool>(Row(*this, key, std::nullopt)); }

std::optional<int> PreferenceStore::FindInt(std::string_view key) const {
    const Row row(*this, key, Kind::Int);
    if (!row || sqlite3_column_type(row.Value(), 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row.Value(), 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::string PreferenceStore::Describe(std::string_view key) const {
    const Row row(*this, key, std::nullopt);
    if (!row) return "nothing";
    sqlite3_stmt* value = row.Value();
    switch (sqlite3_column_type(value, 0)) {
        case SQLITE_INTEGER:
            return fmt::format("the whole number {}", static_cast<long long>(sqlite3_column_int64(value, 0)));
        case SQLITE_FLOAT:
            return fmt::format("the number {}", sqlite3_column_double(value, 0));
        case SQLITE_NULL:
            return "NULL";
        default: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(value, 0));
            const int size = sqlite3_column_bytes(value, 0);
            return fmt::format("the text \"{}\"",
                               Printable(std::string_view(data ? data : "", static_cast<std::size_t>(size))));
        }
    }
}

std::vector<std::string> PreferenceStore::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (!db_) return keys;
    // Rarely asked (a scan at start-up), so prepared each time.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs WHERE substr(key, 1, ?2) = ?1 ORDER BY key", -1, &statement,
                           nullptr) != SQLITE_OK) {
        Log::Write(fmt::format("Preference store {} could not list keys: {}", Name(), sqlite3_errmsg(db_)));
        return keys;
    }
    BindBytes(statement, 1, prefix);
    sqlite3_bind_int64(statement, 2, static_cast<sqlite3_int64>(prefix.size()));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        keys.emplace_back(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    if (rc != SQLITE_DONE)
        Log::Write(fmt::format("Preference store {} could not list keys: {}", Name(), sqlite3_errmsg(db_)));
    sqlite3_finalize(statement);
    return keys;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (upsert_) Save(key, Kind::Int, sqlite3_bind_int64(upsert_, 3, value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (upsert_) Save(key, Kind::String, BindBytes(upsert_, 3, value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (upsert_) Save(key, Kind::Float, sqlite3_bind_double(upsert_, 3, static_cast<double>(value)));
}

// The setter has bound the value already; valueBound is its result.
void PreferenceStore::Save(std::string_view key, Kind kind, int valueBound) {
    int rc = valueBound;
    if (rc == SQLITE_OK) rc = BindBytes(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    const std::string what = fmt::format("save key \"{}\"", Printable(key));
    if (rc != SQLITE_OK) {
        // Stepping now would store NULL in place of the value.
        StatementUse use(upsert_);
        Fail(what, sqlite3_errstr(rc));
        return;
    }
    Run(upsert_, what);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!delete_) return;
    BindBytes(delete_, 1, key);
    Run(delete_, fmt::format("delete key \"{}\"", Printable(key)));
}

void PreferenceStore::MoveKey(std::string_view from, std::string_view to) {
    if (!db_) return;
    const std::string what = fmt::format("move key \"{}\" to \"{}\"", Printable(from), Printable(to));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "UPDATE prefs SET key = ?2 WHERE key = ?1", -1, &statement, nullptr) != SQLITE_OK) {
        Fail(what, sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        return;
    }
    BindBytes(statement, 1, from);
    BindBytes(statement, 2, to);
    Run(statement, what);
    sqlite3_finalize(statement);
}

void PreferenceStore::DeleteAll() {
    if (!deleteAll_) return;
    Run(deleteAll_, "delete all keys");
}

}  // namespace Platform
