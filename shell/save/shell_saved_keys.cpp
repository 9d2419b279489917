/*
 * Spells the shell's unlock keys and turns the reward's date into text and back. A machine counts
 * as unlocked when its key exists, so marking, testing and listing all go through UnlockKey and
 * cannot drift apart in spelling. The date functions touch no store; the parser gives no value for
 * a text that names no real local time.
 */
#include "shell/save/shell_saved_keys.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <fmt/format.h>

#include "platform/store/preference_store.h"

std::string UnlockKey(int carouselIndex) { return fmt::format("skin{}{}", carouselIndex, ShellKeys::Unlocked.name); }

bool IsUnlocked(const Platform::PreferenceStore& store, int carouselIndex) {
    return store.HasKey(UnlockKey(carouselIndex));
}

std::vector<int> UnlockedMachines(const Platform::PreferenceStore& store) {
    std::vector<int> indexes;
    for (const std::string& key : store.KeysStartingWith("skin")) {
        int index = -1;
        // Only the plain decimal form is a marker (UnlockKey's).
        const char* digits = key.data() + 4;
        // A number too large for int, or no digits after "skin", sets ec and the key is skipped.
        const auto [end, ec] = std::from_chars(digits, key.data() + key.size(), index);
        // Building the key again refuses other spellings: "skin07_unlocked" reads as 7, but
        // UnlockKey(7) is "skin7_unlocked", so it is left out.
        if (ec == std::errc{} && index >= 0 && key == UnlockKey(index)) indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void MarkUnlocked(Platform::PreferenceStore& store, int carouselIndex) {
    store.SetFloat(UnlockKey(carouselIndex), 0.f);
}

std::string FormatPlayDate(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<std::time_t> ParsePlayDate(std::string_view text) {
    // Digits exactly where the form has them; sscanf alone would take signs and spaces.
    constexpr std::string_view kForm = "0000-00-00 00:00:00";
    if (text.size() != kForm.size()) return std::nullopt;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == '0' ? !digit : text[i] != kForm[i]) return std::nullopt;
    }
    // A string_view need not end in a zero byte, which sscanf relies on.
    const std::string copy(text);
    std::tm fields{};
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6)
        return std::nullopt;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // -1 lets mktime find out whether summer time applies; the 0 from fields{} would claim
    // standard time and could shift the hour.
    fields.tm_isdst = -1;
    // mktime rewrites its argument, so it gets a copy and fields stays as read for the comparisons
    // below.
    std::tm normalised = fields;
    const std::time_t time = std::mktime(&normalised);
    // mktime rolls 31 April over into May: a date that moved was not a real one.
    if (time == static_cast<std::time_t>(-1) || normalised.tm_year != fields.tm_year ||
        normalised.tm_mon != fields.tm_mon || normalised.tm_mday != fields.tm_mday || fields.tm_hour > 23 ||
        fields.tm_min > 59 || fields.tm_sec > 59 || fields.tm_year + 1900 < kFirstPlayYear ||
        fields.tm_year + 1900 > kLastPlayYear)
        return std::nullopt;
    // A time the clock skips (the hour a summer time leaps over) moves too.
    if (normalised.tm_hour != fields.tm_hour || normalised.tm_min != fields.tm_min) return std::nullopt;
    return time;
}
