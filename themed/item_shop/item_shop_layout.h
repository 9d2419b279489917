#pragma once

#include "engine/data/machine_loader.h"
#include "themed/item_shop/item_shop_catalogue.h"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

class TeskShop;
class TeskUI;

// The game's catalogue for a machine file: "shop.json" in the data folder
// that holds the machines' folder (data/machines/tesk.json: data/shop.json).
std::filesystem::path ShopCatalogueBeside(const std::filesystem::path& machineFile);

// The catalogue of `file`; none, silently, when there is no such file (a
// machine played from elsewhere); a file with faults logs one line per fault
// and gives none.
ShopCatalogue LoadItemShopCatalogue(const std::filesystem::path& file);

// The machine's symbols as TeskSymbols, each with the catalogue's chat lines
// for its name.
RavvelFramework::MachineLoader::SymbolFactory TeskSymbols(const ShopCatalogue& catalogue);

// The item shop over the whole canvas, hidden: the backdrop, the window with
// a card per catalogue item ("Button Item 1" ... in catalogue order) and
// "Button Close", the mascot with its shelf of owned items; and the
// "Button Item Shop" that opens it, among the panel's buttons. Wired into
// `view`'s game, which then closes the shop on the back key.
TeskShop& BuildItemShop(Platform::World& world, Platform::Transform& canvas, TeskUI& view,
                        const ShopCatalogue& catalogue);

}  // namespace Corvala::Slot
