/*
 * Turns one symbol into a filled pay table item. Init sets the picture, clones the two cell
 * templates alternately under the grid, one clone per cell text, then hides the templates. It only
 * adds cells, so it expects a freshly copied item.
 */
#include "engine/paytable/pay_table_item.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_gen.h"
#include "engine/symbols/symbol.h"

namespace RavvelFramework {

void PayTableItem::Init(const Symbol& symbol, Ravvel& machine, const PayTableGen& gen) {
    slot = &machine;
    if (imageMain) imageMain->sprite = symbol.sprite;
    const std::vector<std::string> cells = PayTableCells(symbol, static_cast<int>(machine.reels.size()), gen.setting);
    if (layout && textChain && textPayout) {
        Platform::World& w = world();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cells alternate chain and payout; a caption stands where the first chain would.
            const Platform::Text& original = i % 2 == 0 ? *textChain : *textPayout;
            Platform::Text& cell = w.Instantiate(original, &layout->transform());
            // The template may already be inactive, so each copy is switched on explicitly.
            cell.gameObject().SetActive(true);
            cell.text = cells[i];
        }
        layout->SetLayout();
    }
    // Runs even when the grid or a template is unset, so placeholder text does not stay on screen.
    for (Platform::Text* cellTemplate : {textChain, textPayout})
        if (cellTemplate) cellTemplate->gameObject().SetActive(false);
}

void PayTableItem::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(slot);
    map.Remap(imageMain);
    map.Remap(textChain);
    map.Remap(textPayout);
    map.Remap(layout);
}

}  // namespace RavvelFramework
