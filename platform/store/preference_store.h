#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// Everything the app remembers between launches: one typed value per key, in
// one SQLite file. Each write commits on its own (or with its group, see
// Transaction), so a crash at any moment leaves either the old or the new value. Keys and string values are kept as
// raw bytes. Not thread-safe: the game uses it from the main thread only.
class PreferenceStore {
public:
    // Never returns null and never throws. Creates missing parent folders. A
    // damaged file is moved aside and replaced by an empty store; a file that
    // can be read but not written (read-only file or folder, full disk) is
    // opened read-only, so the progress on it still shows; a file that cannot
    // be used at all gives a store that lives in memory. Each is logged.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);

    // An empty store that keeps nothing after it is destroyed.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Getters return the default when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    bool HasKey(std::string_view key) const;
    // The key's value when it is an int of 32 bits stored as one; none when
    // the key is absent or holds anything else.
    std::optional<int> FindInt(std::string_view key) const;
    // What the key holds, for a line about a value a reader cannot take:
    // "the text \"abc\"", "the number 12.5", "the whole number 5000000000",
    // "NULL", "nothing".
    std::string Describe(std::string_view key) const;
    // Every key that begins with `prefix` (all keys for ""), in byte order.
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const;

    // Setters replace whatever the key held, whatever its type. A failed write
    // is logged and leaves the previous value.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    // Renames `from` to `to`, keeping its value and type as they are (a value
    // no reader takes is kept this way); `to` must be absent.
    void MoveKey(std::string_view from, std::string_view to);
    void DeleteAll();

    // Runs `writes` as one commit: after a crash, either all of them or none
    // are in the file. A write that fails rolls the whole group back and the
    // group logs one line; later writes of the group are skipped. A group
    // inside another joins it, so the outer group commits (or fails) for both.
    // An exception from `writes` rolls back and passes on. True when the
    // writes are kept (for a joined group: none failed so far).
    bool Transaction(const std::function<void()>& writes);

    // Runs `done` once the writes made so far are in the file: at once
    // outside a group, at the group's commit inside one (never, when it is
    // undone). So a caller remembers only what was really stored.
    void WhenKept(std::function<void()> done);

    // Whether what the game writes now reaches the file.
    enum class Health {
        Ok,
        // Opened read-only: the file or its folder cannot be written.
        ReadOnly,
        // Asked for a file that could not be used: nothing is kept.
        MemoryOnly,
        // The last commit failed (a full disk, a broken file); the next one may work.
        Failing,
    };
    Health health() const;
    // Commits that failed since the store was opened.
    int failedCommits() const { return failedCommits_; }
    // A commit that writes nothing the game reads, to learn whether commits
    // work again; true when it was kept.
    bool CheckWrites();

    // For developers: asked before every commit; true refuses that commit as
    // a full disk would (the log line says it was refused on purpose).
    void SetCommitFault(std::function<bool()> refuse) { commitFault_ = std::move(refuse); }

    // False when the values live in memory only.
    bool IsPersistent() const { return persistent_; }
    bool IsReadOnly() const { return readOnly_; }
    // The file asked for at Open (absolute); empty for OpenInMemory.
    const std::filesystem::path& File() const { return file_; }

private:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };
    struct Attempt;
    class Row;

    explicit PreferenceStore(std::filesystem::path file);
    Attempt Connect(const std::string& name, bool readOnly = false);
    bool ConnectReadOnly(std::string& reason);
    bool Refused();
    void Committed();
    void CommitFailed();
    void Disconnect();
    void Save(std::string_view key, Kind kind, int valueBound);
    void Run(sqlite3_stmt* statement, std::string_view what);
    void Fail(std::string_view what, std::string_view why);
    bool Exec(const char* sql);
    std::string Name() const;

    std::filesystem::path file_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Groups open inside each other, and the first failure in them.
    int transactionDepth_ = 0;
    std::string transactionFailure_;
    // What waits for the open group's commit.
    std::vector<std::function<void()>> whenKept_;
    bool readOnly_ = false;
    bool failing_ = false;
    bool meantForFile_ = false;
    int failedCommits_ = 0;
    std::function<bool()> commitFault_;
};

}  // namespace Platform
