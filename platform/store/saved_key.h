#pragma once

#include <string_view>

namespace Platform {

// One key the game keeps in the preference store between launches. Each layer
// has a table of its own keys (Platform::kPurchaseSavedKeys, the themed
// layer's kSavedKeys, the shell's kShellSavedKeys); docs/saved-state.md lists
// them all. Values are 32-bit ints, floats or texts; each reader takes the
// default given in its table when the key is absent.
enum class StoredAs { Int, Float, String };

struct SavedKey {
    // The whole key; for a key made of parts, the part that names it.
    std::string_view name;
    StoredAs storedAs;
    int intDefault = 0;
    std::string_view textDefault{};
};

}  // namespace Platform
