#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/animator.h"
#include "engine/util/enum_names.h"

namespace RavvelFramework {

class SymbolLog;

enum class PayType { Normal = 0, FreesSpin = 1, Bonus = 2, Custom = 3 };
inline constexpr EnumNames<4> kPayTypeNames{"Normal", "FreesSpin", "Bonus", "Custom"};
enum class MatchType { Normal = 0, Wild = 1, Scatter = 2, Custom = 3 };
inline constexpr EnumNames<4> kMatchTypeNames{"Normal", "Wild", "Scatter", "Custom"};

// What a machine file sets of a symbol, apart from its name; the loader
// reads it and hands it over as one record.
struct SymbolDefinition {
    std::string sprite;
    std::string backgroundSprite;
    std::string _pays = "0,0,0,0,0";
    PayType payType = PayType::Normal;
    MatchType matchType = MatchType::Normal;
    float frequency = 50.f;
    int minCountPerReel = 0;
};

// One kind of picture that can stand on a reel, with its pay table and the
// rules by which it matches others. Definitions are templates under the
// symbol manager; strips and holders refer to them.
class Symbol : public Platform::Component, public SymbolDefinition {
public:
    Platform::Animator* animator = nullptr;
    std::vector<int> pays;
    int minChains = -1;
    // The symbol's statistics while a simulation runs; owned by the simulation's log.
    SymbolLog* log = nullptr;
    bool ignoreThisRound = false;

    const std::string& name() const { return gameObject().name(); }

    // Parses the pay text; a text that does not parse gives an empty table,
    // so the symbol never pays.
    void Validate();
    // Whether this symbol can stand in a chain ruled by `symbol`.
    virtual bool CanMatch(const Symbol* symbol) const;
    // The pay for a chain of `chains` (>= 1) on a non-empty table; longer
    // chains than the table pay its last entry.
    virtual int GetPayAmount(int chains) const;
    // The entry for the longest chain, not the largest value; 0 for an empty table.
    int GetMaxPay() const { return pays.empty() ? 0 : pays.back(); }

    void RemapReferences(const Platform::CloneMap& map) override;
};

}  // namespace RavvelFramework
