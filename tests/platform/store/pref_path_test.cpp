/*
 * Checks which preference and log paths are derived from the environment. Each table row sets or
 * clears two variables through scoped overrides, asks for the path and compares it with the
 * expected one. The overrides change the whole process's environment, so they are undone before
 * the next row starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/pref_path.h"

namespace fs = std::filesystem;

// --- Default location ------------------------------------------------------

namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // A nullopt value removes the variable, which differs from setting it to some text. The old
    // value is copied into a string first, because the pointer from getenv may not survive the
    // setenv or unsetenv that follows.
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
    // A copy would restore the variable a second time, possibly over a newer override.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the tests pass string literals.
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
        // Both overrides end with the loop body, HOME first, so a failed expectation still leaves
        // the environment restored.
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultPrefPath(), c.expected);
    }
}

// With neither variable set the log path is empty, whereas the preferences then fall back to the
// current folder.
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
