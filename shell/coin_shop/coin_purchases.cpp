#include "shell/coin_shop/coin_purchases.h"

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/purchase/sandbox_purchase_service.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "shell/coin_shop/coin_catalogue.h"
#include "shell/coin_shop/coin_shop.h"
#include "shell/scene_names.h"

void InstallSandboxPurchases(Platform::Runtime& runtime, const std::filesystem::path& catalogueFile) {
    CoinCatalogue catalogue = CoinCatalogue::Load(catalogueFile);
    for (const std::string& error : catalogue.errors) Platform::Log::Write(error);
    runtime.purchases = std::make_unique<Platform::SandboxPurchaseService>(*runtime.prefs, runtime.localClock,
                                                                           std::move(catalogue.products));
    AddPurchaseCrediting(runtime);
}

void AddPurchaseCrediting(Platform::Runtime& runtime) {
    // The listener lives as long as the runtime's scene manager.
    runtime.scenes.onLoaded.AddListener([&runtime](const Platform::Scene& scene) {
        if (scene.name() != SceneNames::kLobby && scene.name() != SceneNames::kMachine) return;
        Platform::World& world = runtime.world;
        Platform::Scene& previous = world.activeScene();
        world.SetActiveScene(*world.FindScene(scene.name()));
        // Made after the scene's own objects, it starts after them: the
        // balance is loaded by the time it credits.
        world.CreateObject("Coin Purchases").AddComponent<shop>();
        world.SetActiveScene(previous);
    });
}
