/*
 * Registers the shop as an overlay scene whose builder takes the products from the purchase
 * service when it runs, or an empty list without a service.
 */
#include "shell/coin_shop/coin_shop_scene.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "shell/coin_shop/coin_shop_layout.h"
#include "shell/scene_names.h"

void RegisterShopScene(Platform::SceneManager& scenes) {
    scenes.Register(
        SceneNames::kCoinShop,
        [](Platform::Scene& scene) {
            // Spans the whole build, as BuildCoinShop fills in the page's fields after adding it.
            Platform::World::BuildScope build(scene.world());
            const Platform::PurchaseService* purchases = Platform::Purchases();
            BuildCoinShop(scene.world(), purchases ? purchases->Products() : std::vector<Platform::CoinProduct>{});
        },
        Platform::SceneKind::Overlay);
}
