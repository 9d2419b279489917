#pragma once

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "engine/paytable/pay_table_cells.h"

namespace Platform {
class SceneObject;
}

namespace RavvelFramework {

class PayTableItem;
class Ravvel;

// Fills a container with one pay table item per symbol of the machine, from
// the skin's item template.
class PayTableGen : public Platform::Component {
public:
    using Settting = PayTableCaptions;

    Platform::Weak<Ravvel> slot;
    Platform::Weak<Platform::SceneObject> targetParent;
    Settting setting;

    // Replaces the pay table items under targetParent (other children stay)
    // with fresh ones in the order of the machine's symbols. Without a
    // target, or a machine with an item template, it logs why and changes nothing.
    void Generate();

protected:
    void RemapReferences(const Platform::CloneMap& map) override;
};

}  // namespace RavvelFramework
