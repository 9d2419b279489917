#pragma once

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class GridLayoutGroup;
class Image;
class Text;
}  // namespace Platform

namespace RavvelFramework {

class PayTableGen;
class Ravvel;
class Symbol;

// One symbol's entry on the pay table: its picture and a grid of cells,
// chain length beside payout, or the one caption of a symbol that pays in
// something other than coins. The item is a template copied per symbol; its
// two cell templates are children of it, hidden once it is filled.
class PayTableItem : public Platform::Component {
public:
    Platform::Weak<Ravvel> slot;
    Platform::Image* imageMain = nullptr;
    Platform::Text* textChain = nullptr;
    Platform::Text* textPayout = nullptr;
    // Receives the cells in order and arranges them.
    Platform::GridLayoutGroup* layout = nullptr;

    void Init(const Symbol& symbol, Ravvel& slot, const PayTableGen& gen);

protected:
    void RemapReferences(const Platform::CloneMap& map) override;
};

}  // namespace RavvelFramework
