#pragma once

// What the preference store's files share about talking to SQLite.

#include <sqlite3.h>

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Platform::PreferenceSql {

// SQLite turns a null pointer with length 0 into NULL; an empty key or value
// must stay an empty blob.
inline int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    const char* data = bytes.data() ? bytes.data() : "";
    return sqlite3_bind_blob64(statement, index, data, bytes.size(), SQLITE_STATIC);
}

// Keys may hold any bytes; the log stays one readable line.
inline std::string Printable(std::string_view key) {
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

}  // namespace Platform::PreferenceSql
