/*
 * Reads and writes typed values through prepared statements that the store keeps and reuses. Reads
 * go through Row, which steps the shared select and resets it on leaving scope; column 0 is the
 * value and column 1 its kind. Setters bind the value first, then Save adds key and kind and hands
 * the statement to Run. KeysStartingWith and MoveKey prepare and finalize statements of their own.
 * A statement that is null makes the operation a no-op or yields the default.
 */
#include "platform/store/preference_store.h"

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_sql.h"

// Reading and writing values by key.

namespace Platform {

using namespace PreferenceSql;

// One lookup: positioned on the key's row when it exists with the wanted
// kind; resets the shared statement when it goes out of scope.
class PreferenceStore::Row {
public:
    // Without a kind, any stored row counts as found. The key is bound without a copy, so its
    // bytes must outlive the Row, and two Rows on one store must not overlap, because both would
    // drive the same statement.
    Row(const PreferenceStore& store, std::string_view key, std::optional<Kind> kind)
        : use_(store.select_), statement_(store.select_) {
        if (!statement_) return;
        BindBytes(statement_, 1, key);
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) {
            // A key saved as String and asked for as Int counts as absent, so getters fall back to
            // their default.
            found_ = !kind || sqlite3_column_int(statement_, 1) == static_cast<int>(*kind);
        } else if (rc != SQLITE_DONE) {
            Log::Write(fmt::format("Preference store {} could not read key \"{}\": {}", store.Name(), Printable(key),
                                   sqlite3_errmsg(store.db_)));
        }
    }
    explicit operator bool() const { return found_; }
    sqlite3_stmt* Value() const { return statement_; }

private:
    // Its destructor resets the statement, so pointers from Value()'s columns must be copied out
    // while the Row lives.
    StatementUse use_;
    sqlite3_stmt* statement_;
    bool found_ = false;
};

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Row row(*this, key, Kind::Int);
    // The kind column says what was meant, the column type what is really stored; both must agree
    // before the number is read.
    if (!row || sqlite3_column_type(row.Value(), 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(row.Value(), 0);
    // A stored 5000000000 would be cut to another number by the cast, so it gives the default
    // instead.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Row row(*this, key, Kind::String);
    if (!row) return std::string(defaultValue);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(row.Value(), 0));
    const int size = sqlite3_column_bytes(row.Value(), 0);
    // SQLite returns a null pointer for an empty blob, so null here means an empty string, not an
    // absent key.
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

// Applies the same tests as GetInt but returns no value on failure, so a caller can tell a stored
// 0 from an absent key.
std::optional<int> PreferenceStore::FindInt(std::string_view key) const {
    const Row row(*this, key, Kind::Int);
    if (!row || sqlite3_column_type(row.Value(), 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row.Value(), 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// Looks at the stored type and ignores the kind, so it can also describe values the getters
// refuse. A failed read gives "nothing" as well, after Row has logged it.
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
    // Keys are blobs, so substr counts bytes, matching prefix.size(). An empty prefix compares two
    // empty blobs and matches every key.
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
    // An error midway is logged, and the keys gathered so far are still returned.
    if (rc != SQLITE_DONE)
        Log::Write(fmt::format("Preference store {} could not list keys: {}", Name(), sqlite3_errmsg(db_)));
    sqlite3_finalize(statement);
    return keys;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    // The bind runs as an argument, so parameter 3 is set before Save adds 1 and 2.
    if (upsert_) Save(key, Kind::Int, sqlite3_bind_int64(upsert_, 3, value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (upsert_) Save(key, Kind::String, BindBytes(upsert_, 3, value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // Every float fits a double exactly, so GetFloat's cast back returns the same number.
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
        // The text comes from the result code itself, which may be one an earlier bind returned.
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
    // Only the key column is written, which is what keeps value and kind untouched. A missing
    // `from` matches no row and is not an error.
    if (sqlite3_prepare_v2(db_, "UPDATE prefs SET key = ?2 WHERE key = ?1", -1, &statement, nullptr) != SQLITE_OK) {
        Fail(what, sqlite3_errmsg(db_));
        // Comes after Fail has taken the message; finalizing a null statement does nothing.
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
