/*
 * Builds the default preference and log paths from the environment; nothing here creates a folder
 * or checks that one exists.
 */
#include "platform/store/pref_path.h"

#include <cstdlib>
#include <system_error>

namespace Platform {

namespace {

constexpr const char* kFileName = "prefs.db";

// An empty variable counts as unset, as the XDG base directory rules say.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path DefaultPrefPath() {
    std::filesystem::path data;
    if (const char* xdg = Variable("XDG_DATA_HOME")) {
        data = xdg;
    } else if (const char* home = Variable("HOME")) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        std::error_code ec;
        // The error_code overload reports a current folder that is gone or unreadable without
        // throwing; the bare file name is then still a usable relative path.
        const std::filesystem::path here = std::filesystem::current_path(ec);
        return ec ? std::filesystem::path(kFileName) : here / kFileName;
    }
    return data / "Corvala" / "TeskSlots" / kFileName;
}

std::filesystem::path DefaultLogPath() {
    std::filesystem::path state;
    if (const char* xdg = Variable("XDG_STATE_HOME"))
        state = xdg;
    else if (const char* home = Variable("HOME"))
        state = std::filesystem::path(home) / ".local" / "state";
    else
        return {};
    return state / "Corvala" / "TeskSlots" / "tesk.log";
}

}  // namespace Platform
