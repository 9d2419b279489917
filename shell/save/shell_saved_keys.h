#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/saved_key.h"

namespace Platform {
class PreferenceStore;
}  // namespace Platform

// The keys the shell keeps: the lobby's unlocked machines, the hourly
// reward's date and how far the lobby's unlock news has got (docs/saved-state.md lists every layer's keys).
inline constexpr Platform::SavedKey kShellSavedKeys[] = {
    // "skin" + carousel index + "_unlocked": present means unlocked; its value is never read.
    {"_unlocked", Platform::StoredAs::Float},
    // Local time of the last hourly reward, as FormatPlayDate writes it.
    {"PlayDate", Platform::StoredAs::String, 0, ""},
    // The level up to which the lobby has named the machines it opened.
    {"UnlockNewsLevel", Platform::StoredAs::Int, 1},
};

namespace ShellKeys {
inline constexpr const Platform::SavedKey& Unlocked = kShellSavedKeys[0];
inline constexpr const Platform::SavedKey& PlayDate = kShellSavedKeys[1];
inline constexpr const Platform::SavedKey& UnlockNewsLevel = kShellSavedKeys[2];
}  // namespace ShellKeys

// "skin" + index + "_unlocked", the index in plain decimal.
std::string UnlockKey(int carouselIndex);
bool IsUnlocked(const Platform::PreferenceStore& store, int carouselIndex);
void MarkUnlocked(Platform::PreferenceStore& store, int carouselIndex);
// The carousel indexes with a stored marker, lowest first.
std::vector<int> UnlockedMachines(const Platform::PreferenceStore& store);

// "PlayDate" text: local time as "YYYY-MM-DD HH:MM:SS", 24-hour clock, the
// same in every locale. Parsing takes exactly that form and a real date in
// the years below, which every time zone writes back as it was read;
// anything else (an older or edited text, a time a clock change skips) gives
// none.
inline constexpr int kFirstPlayYear = 1971;
inline constexpr int kLastPlayYear = 9999;
std::string FormatPlayDate(std::time_t time);
std::optional<std::time_t> ParsePlayDate(std::string_view text);
