#include "shell/lobby/lobby_scene.h"

#include <fmt/format.h>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "themed/save/saved_state.h"
#include "themed/view/view_parts.h"

namespace {

using namespace Corvala::Slot::ViewParts;
namespace Save = Corvala::Slot;

class LobbyPage : public Platform::Component {
public:
    Platform::Weak<Platform::Button> playButton;

protected:
    void Awake() override {
        if (playButton) connection_ = playButton->onClick.AddListener([] { Platform::Scenes().Load("Machine"); });
    }
    void Update() override {
        const Platform::InputState& in = Platform::Input();
        if (in.GetKeyDown(Platform::Key::Escape) || in.GetButtonDown(Platform::PadButton::Back))
            Platform::Runtime::Current().Quit(0);
    }

private:
    Platform::ScopedConnection connection_;
};

void BuildLobby(Platform::World& world) {
    Platform::World::BuildScope build(world);
    Platform::SceneObject& canvas = Platform::CreateCanvasRoot(world);
    Platform::Transform& c = canvas.transform();
    const glm::vec2 design = Platform::CanvasView::kDesign;
    AddImage(Place(world, "Background", c, design * 0.5f, design), "background");
    AddText(Place(world, "Title", c, {960.f, 860.f}, {1200.f, 200.f}), "Lobster", 150, {1.f, 0.86f, 0.42f, 1.f},
            "Tesk Slots");

    // What the machine saved last; a first run shows what it will start with.
    Platform::PreferenceStore& store = Platform::Prefs();
    Save::Progress progress;
    Save::Load(store, progress);
    if (!store.HasKey(Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Balance)))
        progress.balance = Save::kFirstRunBalance;
    Platform::SceneObject& panel = Place(world, "Lobby Panel", c, {960.f, 560.f}, {900.f, 220.f});
    AddImage(panel, "panel");
    const std::pair<const char*, std::string> figures[] = {{"Balance", fmt::format("{}", progress.balance)},
                                                           {"Level", fmt::format("{}", progress.lv)}};
    const float x[] = {250.f, 650.f};
    for (int i = 0; i < 2; ++i) {
        const auto& [name, value] = figures[i];
        AddText(Place(world, std::string("Label ") + name, panel.transform(), {x[i], 150.f}, {360.f, 50.f}),
                "Bebas Neue", 44, kCaptionGold, name == std::string("Balance") ? "COINS" : "LEVEL");
        AddText(Place(world, std::string("Text ") + name, panel.transform(), {x[i], 80.f}, {360.f, 80.f}),
                "DejaVu Sans Bold", 56, kGold, value);
    }

    LobbyPage& page = *canvas.AddComponent<LobbyPage>();
    page.playButton = &AddButton(world, "Button Play", c, {960.f, 250.f}, {420.f, 130.f}, "button", "PLAY", 72);
    world.CreateObject("EventSystem")
        .AddComponent<Platform::EventSystem>()
        ->SetSelectedGameObject(page.playButton.Get());
}

}  // namespace

void RegisterLobbyScene(Platform::SceneManager& scenes) {
    scenes.Register("Lobby", [](Platform::Scene& scene) { BuildLobby(scene.world()); });
}
