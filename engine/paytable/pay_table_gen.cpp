/*
 * Builds the pay table under targetParent, with one copy of the skin's item for each symbol of the
 * machine, in the symbol manager's order.
 */
#include "engine/paytable/pay_table_gen.h"

#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "engine/layout/skin_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_item.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/util.h"

namespace RavvelFramework {

void PayTableGen::Generate() {
    if (!targetParent) {
        Platform::Log::Write("Target parent transform must be specified.");
        return;
    }
    // The cast also yields null when the skin's object is of another type, so one check covers
    // every missing piece.
    const PayTableItem* item = slot && slot->skin ? dynamic_cast<PayTableItem*>(slot->skin->paytableItem) : nullptr;
    if (!item) {
        Platform::Log::Write("[Error] The pay table needs a machine whose skin has a pay table item.");
        return;
    }
    Ravvel& machine = *slot;
    machine.Validate();
    // Old items are cleared only after the checks above, so a refused call leaves the existing
    // table standing.
    Util::DestroyChildren<PayTableItem>(*targetParent);
    for (const Symbol* symbol : machine.symbolManager->symbols)
        Util::InstantiateAt(*item, targetParent->transform()).Init(*symbol, machine, *this);
}

void PayTableGen::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(slot);
    map.Remap(targetParent);
}

}  // namespace RavvelFramework
