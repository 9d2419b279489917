#pragma once

#include "engine/data/machine_loader.h"
#include "themed/item_shop/item_shop_catalogue.h"

namespace Platform {
class Button;
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

class Tesk;
class TeskShop;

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
// "Button Item Shop" that opens it, among `panelButtons`. Wired into `game`
// (when given), which then closes the shop on the back key; closing gives
// the focus to `spin`, the machine's spin button, when there is one.
TeskShop& BuildItemShop(Platform::World& world, Platform::Transform& canvas, Tesk* game,
                        Platform::Transform& panelButtons, Platform::Button* spin, const ShopCatalogue& catalogue);

}  // namespace Corvala::Slot
