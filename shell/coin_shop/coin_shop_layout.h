#pragma once

#include <vector>

#include "platform/purchase/purchase_service.h"

namespace Platform {
class World;
}

class CoinShopPage;

// The coin shop over the whole canvas: a dim backdrop that takes every
// click, the panel "Coin Shop" with the balance, a card per product in
// catalogue order (picture, coins, and a buy button "Button Product 1", ...
// showing the price) and "Button Close"; the hidden confirmation
// ("Button Confirm", "Button Cancel") over a backdrop of its own. The
// root carries the `shop` (its first product button to start on) and the page.
CoinShopPage& BuildCoinShop(Platform::World& world, const std::vector<Platform::CoinProduct>& products);
