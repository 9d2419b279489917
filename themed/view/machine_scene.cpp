#include "themed/view/machine_scene.h"

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/particles/particle_graphic.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/data/machine_loader.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_item.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/sounds/tesk_sounds.h"
#include "themed/view/tesk_ui.h"
#include "themed/view/autoplay_page.h"
#include "themed/view/panel_layout.h"
#include "themed/view/history_page.h"
#include "themed/view/pay_table_page.h"
#include "themed/big_win/big_win.h"
#include "themed/bonus/tesk_bonus_game.h"
#include "themed/game/tesk_assets.h"
#include "themed/item_shop/item_shop_layout.h"
#include "themed/item_shop/tesk_shop.h"
#include "themed/scene_names.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

// The machine's window: its size on the canvas, and where its centre sits.
constexpr float kMachineScale = 1.25f;
const glm::vec2 kMachineCentre{900.f, 600.f};

// The backgrounds the background button cycles through, the first shown at start.
constexpr const char* kBackgrounds[] = {"background", "background_night", "background_emerald"};

// Free spins wash the reels and the panel in cool light after a golden flash.
Platform::Gradient FreeSpinTint(glm::vec4 to) {
    return {{{0.f, {1.f, 1.f, 1.f, 1.f}}, {0.45f, {1.f, 0.86f, 0.45f, 1.f}}, {1.f, to}}};
}

}  // namespace

Platform::Image& PlaceMachine(Platform::World& world, Transform& parent, RavvelFramework::Ravvel& machine,
                              glm::vec2 centre, float scale) {
    Transform& root = machine.transform();
    root.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root.SetAnchoredPosition(centre);
    root.SetLocalScale(glm::vec3(scale));
    // The window shows the visible rows only, over the reels' backing.
    SceneObject& screen = machine.mainScreen->gameObject();
    screen.AddComponent<Platform::RectMask>();
    Platform::Image& backing = AddImage(screen, "reel_back");
    const glm::vec2 window = machine.mainScreen->rectSize() * scale;
    // The frame's art leaves a 1000 x 600 window in 1100 x 700.
    SceneObject& frame = Place(world, "Frame", parent, centre, window * glm::vec2(1.1f, 700.f / 600.f));
    AddImage(frame, "reel_frame");
    // Beneath the machine, so that line badges and lifted winning symbols show over it.
    frame.transform().SetSiblingIndex(root.GetSiblingIndex());
    return backing;
}

void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                          const std::filesystem::path& shippedBonus) {
    scenes.Register(SceneNames::kMachine, [machineFile, shippedBonus](Platform::Scene& scene) {
        if (!BuildMachineScene(scene.world(), machineFile, nullptr, shippedBonus)) Platform::Runtime::Current().Quit(1);
    });
}

void RegisterTeskSounds(Platform::AudioOutput& audio) {
    for (TeskSound id : kAllTeskSounds) {
        if (TeskSoundKindOf(id) == TeskSoundKind::Music)
            audio.AddMusic(TeskSoundName(id), [id] { return MakeTeskSound(id); });
        else
            audio.AddClip(TeskSoundName(id), MakeTeskSound(id));
    }
}

TeskUI* BuildMachineScene(Platform::World& world, const std::filesystem::path& machineFile, MachinePictures* pictures,
                          const std::filesystem::path& shippedBonus, const std::vector<int>& bets) {
    Platform::World::BuildScope build(world);
    SceneObject& canvas = Platform::CreateCanvasRoot(world);
    Transform& c = canvas.transform();

    std::vector<Platform::Weak<SceneObject>> backgrounds;
    for (const char* picture : kBackgrounds) {
        SceneObject& bg =
            Place(world, "Background", c, Platform::CanvasView::kDesign * 0.5f, Platform::CanvasView::kDesign);
        AddImage(bg, picture).detail = kBackgroundDetail;
        bg.SetActive(backgrounds.empty());
        backgrounds.emplace_back(&bg);
    }

    const ShopCatalogue catalogue = LoadItemShopCatalogue(ShopCatalogueBeside(machineFile));
    RavvelFramework::MachineLoad load =
        RavvelFramework::MachineLoader::LoadFile(machineFile, world, &c, TeskSymbols(catalogue));
    for (const std::string& error : load.errors) Platform::Log::Write(error);
    if (!load) return nullptr;
    RavvelFramework::Ravvel& machine = *load.machine;
    // The name the coin shop finds the machine by.
    machine.gameObject().SetName("Ravvel for Tesk");
    // The panel activates the machine as it wakes.
    machine.config.autoActivate = false;
    Platform::Image& backing = PlaceMachine(world, c, machine, kMachineCentre, kMachineScale);

    Platform::Image& logo =
        AddImage(Place(world, "Level Logo", c, {kMachineCentre.x, 1010.f}, {900.f, 130.f}), "tesk_logo");
    logo.preserveAspect = true;

    // Before the game, so that a round's big win is queued ahead of its level-up and bonus round.
    BigWin& bigWin = *canvas.AddComponent<BigWin>();
    Tesk& tesk = *canvas.AddComponent<Tesk>();
    bigWin.slot = &machine;
    bigWin.tesk = &tesk;
    TeskUI& view = *canvas.AddComponent<TeskUI>();
    tesk.slot = &machine;
    tesk.keepsProgress = true;
    // A soft opening rather than the full three seconds: the machine's own intro runs meanwhile.
    tesk.cg = canvas.AddComponent<Platform::CanvasGroup>();
    tesk.transitionTime = 0.6f;
    view.slot = &machine;
    view.tesk = &tesk;
    view.betList = bets.empty() ? TeskUI::kBets : bets;
    machine.config.startingBet = view.betList.front();
    view.BGs = backgrounds;
    view.backgroundSlot = &backing;
    view.colors.freeSpinBGSlot = FreeSpinTint({0.74f, 0.88f, 1.f, 1.f});
    view.colors.freeSpinBG = FreeSpinTint({0.62f, 0.9f, 1.f, 1.f});
    BuildPanel(world, c, view);
    // Without a bonus machine, hand-overs end at once.
    RavvelFramework::Ravvel* bonusMachine = nullptr;
    if (const auto bonusFile = FindBonusMachine(machineFile, shippedBonus); !bonusFile.empty())
        if (TeskBonusGame* bonus = BuildBonusRound(world, c, tesk, bonusFile, kMachineCentre)) {
            bonus->SlotsPlayButton = view.buttonPlay;
            view.bonusGame = bonus;
            bonusMachine = bonus->bonusSlot.Get();
        }
    // Over the bonus round: its page tells of the bonus machine's prizes.
    BuildPayTablePage(world, c, machine, view, bonusMachine);
    BuildAutoplay(world, c, tesk, view);
    BuildHistoryPage(world, c, machine, view);
    // Over everything else: the bursts, the coins and the banners.
    tesk.assets = BuildTeskAssets(world, c, {{465.f, 100.f}, kMachineCentre});
    // The item shop covers the bursts, not the banners and popups.
    Transform& panelButtons = view.panelButtons ? view.panelButtons->transform() : c;
    TeskShop& itemShop = BuildItemShop(world, c, &tesk, panelButtons, view.buttonPlay.Get(), catalogue);
    view.itemShop = &itemShop;
    // The shop sleeps until first shown, so the view wires its opening button.
    view.itemShopButton = itemShop.openButton;
    Transform& shop = itemShop.transform();
    if (Transform* popups = c.Find("Popups")) shop.SetSiblingIndex(popups->GetSiblingIndex());
    BuildBigWinScreen(world, c, bigWin);

    if (pictures) {
        pictures->levelLogo = &logo;
        pictures->mainBackground = backgrounds.front()->GetComponent<Platform::Image>();
        pictures->reelBacking = &backing;
        pictures->freeSpinBadge = view.goFreeSpin->GetComponent<Platform::Image>();
        // The page made one item per symbol, in the machine's order.
        const auto items = view.payTable->GetComponentsInChildren<RavvelFramework::PayTableItem>(true);
        const auto& symbols = machine.symbolManager->symbols;
        for (std::size_t i = 0; i < items.size() && i < symbols.size(); ++i)
            pictures->payTable[symbols[i]->name()] = items[i]->imageMain;
    }

    SceneObject& events = world.CreateObject("EventSystem");
    auto* eventSystem = events.AddComponent<Platform::EventSystem>();
    eventSystem->SetSelectedGameObject(view.buttonPlay.Get());
    eventSystem->onPrimaryPress = [panel = Platform::Weak<TeskUI>(&view)] { return panel && panel->TakeSpinKey(); };
    return &view;
}

}  // namespace Corvala::Slot
