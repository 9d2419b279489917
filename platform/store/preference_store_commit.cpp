#include "platform/store/preference_store.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_sql.h"

// Commits: single writes and groups of them, what happens when one fails,
// and the store's health.

namespace Platform {

using namespace PreferenceSql;

namespace {

// The probe key CheckWrites writes and deletes again in one commit.
constexpr std::string_view kProbeKey = "store_write_check";
constexpr std::string_view kRefusedOnPurpose = "refused on purpose (the store fault option)";

}  // namespace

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

}  // namespace Platform
