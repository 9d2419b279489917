#pragma once

#include <string_view>
#include <vector>

#include "engine/core/symbol_map.h"
#include "engine/symbols/symbol.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;

enum class SortMode { None = 0, ByName = 1, ByPay = 2 };
inline constexpr EnumNames<3> kSortModeNames{"None", "ByName", "ByPay"};

// The machine's symbol set: the definitions below its object, weighted
// draws, strip snapshots and the strip rewrites of mode changes.
class SymbolManager : public Platform::Component {
public:
    SortMode sortMode = SortMode::None;
    RAVVEL_HIDE SlotContext* slot = nullptr;
    std::vector<Symbol*> symbols;
    std::vector<float> weights;

    void Validate(SlotContext* machine);
    void SetWeights();
    void OnStartRound();
    Symbol* GetSymbol(std::string_view symbolName) const;
    SymbolMap GetSymbolMap() const;
    // Either argument may be absent.
    void ApplySymbolMap(const SymbolMap* map, const std::vector<SymbolSwapper>* swaps);
    void ApplySymbolMap(const SymbolMap* map, const SymbolSwapper& swap);
    Symbol* GetRandomSymbol() const;
    void Sort();

protected:
    // The definitions are templates: never drawn themselves.
    void Awake() override { gameObject().SetActive(false); }

private:
    Symbol* DefaultSymbol() const;
};

}  // namespace RavvelFramework
