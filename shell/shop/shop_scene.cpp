/*
 * Builds the coin shop page and closes it again. BuildShop lays out a dim page, a panel with a
 * title and a message, and a close button, then hands that button to the ShopPage on the canvas.
 * ShopPage selects the button on waking, and both a click and the keys end in Close, which unloads
 * the scene and selects the play button beneath.
 */
#include "shell/shop/shop_scene.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "themed/view/view_parts.h"

namespace {

using namespace Corvala::Slot::ViewParts;

class ShopPage : public Platform::Component {
public:
    // Set by BuildShop after the component is added, and read in Awake, so waking has to come
    // later than that.
    Platform::Weak<Platform::Button> closeButton;

    // The world is still searched after Unload, so this relies on the page outliving that call.
    // Without an event system or a "Button Play" the selection is left alone.
    void Close() {
        Platform::Scenes().Unload("Shop");
        auto* events = world().FindComponent<Platform::EventSystem>();
        Platform::SceneObject* play = world().Find("Button Play");
        if (events && play) events->SetSelectedGameObject(play->GetComponent<Platform::Button>());
    }

protected:
    void Awake() override {
        if (closeButton) connection_ = closeButton->onClick.AddListener([this] { Close(); });
        if (auto* events = world().FindComponent<Platform::EventSystem>())
            events->SetSelectedGameObject(closeButton.Get());
    }
    void Update() override {
        const Platform::InputState& in = Platform::Input();
        if (in.GetKeyDown(Platform::Key::Escape) || in.GetButtonDown(Platform::PadButton::B) ||
            in.GetButtonDown(Platform::PadButton::Back))
            Close();
    }

private:
    // Holds the click listener, which captures this, for as long as the page exists.
    Platform::ScopedConnection connection_;
};

void BuildShop(Platform::World& world) {
    Platform::World::BuildScope build(world);
    Platform::SceneObject& canvas = Platform::CreateCanvasRoot(world);
    Platform::Transform& c = canvas.transform();
    const glm::vec2 design = Platform::CanvasView::kDesign;
    // Takes every click meant for the scene beneath.
    AddImage(Place(world, "Shop Page", c, design * 0.5f, design), "page_dim");
    // Places inside count from the panel's lower left corner: x 450 is the middle of 900, and the
    // title at 460 stands above the button at 120.
    Platform::SceneObject& panel = Place(world, "Shop Panel", c, design * 0.5f, {900.f, 560.f});
    AddImage(panel, "panel");
    Platform::Transform& p = panel.transform();
    AddText(Place(world, "Label Shop", p, {450.f, 460.f}, {800.f, 100.f}), "Lobster", 80, kGold, "Coin Shop");
    AddText(Place(world, "Text Shop", p, {450.f, 320.f}, {800.f, 120.f}), "DejaVu Sans Bold", 36, kWhite,
            "Coin packs are on their way.");
    ShopPage& page = *canvas.AddComponent<ShopPage>();
    page.closeButton = &AddButton(world, "Button Close", p, {450.f, 120.f}, {280.f, 96.f}, "button", "CLOSE", 48);
}

}  // namespace

// The name must match the one ShopPage::Close unloads.
void RegisterShopScene(Platform::SceneManager& scenes) {
    scenes.Register("Shop", [](Platform::Scene& scene) { BuildShop(scene.world()); });
}
