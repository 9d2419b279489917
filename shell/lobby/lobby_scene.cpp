/*
 * Builds the lobby in code each time its registered builder runs: a background canvas, a camera,
 * the machines as objects in the 3D world, and a main canvas with the controls. The build
 * functions create objects and hand pointers to them to Lobby, CarouselView and the carousel,
 * which do the work afterwards. BuildCarousel fills the view's badge lists along with the
 * carousel, so the view has to exist before it is called. Apart from the last chosen machine, the
 * functions here read no player data; the components fetch that themselves.
 */
#include "shell/lobby/lobby_scene.h"

#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render3d/camera.h"
#include "platform/render3d/world_sprite.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "shell/lobby/create_carousel.h"
#include "shell/lobby/lobby.h"
#include "shell/lobby/lobby_controls.h"
#include "shell/lobby/unlock_news.h"
#include "shell/lobby/leave_question.h"
#include "shell/focus/focus_frame.h"
#include "shell/hourly/hourly_panel.h"
#include "shell/coin_shop/coin_shop.h"
#include "shell/scene_names.h"

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;
using Platform::World;

// A cabinet's size on the circle, in world units (the pictures' 5 : 7).
constexpr glm::vec2 kCabinet{5.f, 7.f};

void BuildCamera(World& world) {
    SceneObject& eye = world.CreateObject("Main Camera");
    eye.transform().SetPosition({0.f, 5.5f, -24.f});
    eye.transform().SetEulerAngles({11.f, 0.f, 0.f});
    Platform::Camera& camera = *eye.AddComponent<Platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 50.f;
    // The machines at the back sink into the hall's dusk.
    camera.fadeStart = 16.f;
    // The carousel's centre at {0, 1.9, 0} is about 24.3 units from the eye, between the fade's
    // start and its end, so moving the camera means adjusting both distances as well.
    camera.fadeEnd = 34.f;
    camera.fadeTint = {0.28f, 0.2f, 0.42f, 1.f};
}

// The machines, each a cabinet card with a collider for the rays and a lock badge.
CreateCarousel& BuildCarousel(World& world, const std::vector<CatalogueSkin>& machines, CarouselView& view) {
    SceneObject& centre = world.CreateObject("Carrosel");
    centre.transform().SetPosition({0.f, 1.9f, 0.f});
    CreateCarousel& carousel = *centre.AddComponent<CreateCarousel>();
    for (const CatalogueSkin& entry : machines) {
        // The object's name is more than a label: CarouselView shows it as the machine's title and
        // looks up the owed rounds in the store under it, so it has to stay the catalogue name.
        SceneObject& machine = world.CreateObject(entry.name);
        machine.AddComponent<CarouselMachine>()->skin = entry.skin;
        Platform::WorldSprite& card = *machine.AddComponent<Platform::WorldSprite>();
        card.sprite = entry.cabinet;
        card.size = kCabinet;
        card.twoSided = true;
        Platform::BoxCollider& box = *machine.AddComponent<Platform::BoxCollider>();
        // The collider sits on the machine itself and the badges get none, so a tap on a lock
        // still hits the machine that CarouselPointer looks up.
        box.size = {kCabinet.x, kCabinet.y, 0.4f};
        // Just in front of the cabinet's reel window.
        SceneObject& lock = world.CreateObject("Lock", &machine.transform());
        lock.transform().SetLocalPosition({0.f, 0.4f, 0.12f});
        Platform::WorldSprite& badge = *lock.AddComponent<Platform::WorldSprite>();
        badge.sprite = "lock_badge";
        badge.size = {1.9f, 1.9f};
        // Over the cabinet's top corner: it owes free spins or bonus rounds.
        SceneObject& owed = world.CreateObject("Owed", &machine.transform());
        // Measured from the cabinet's middle: half the badge's width, 0.8, left of -1.7 is -2.5,
        // flush with the cabinet's side, while 2.9 + 0.8 = 3.7 rises 0.2 above its top edge at
        // 3.5.
        owed.transform().SetLocalPosition({-1.7f, 2.9f, 0.14f});
        Platform::WorldSprite& mark = *owed.AddComponent<Platform::WorldSprite>();
        mark.sprite = "freespin";
        mark.size = {1.6f, 1.6f};
        owed.SetActive(false);
        // The three lists grow together, one entry per machine, because CarouselView::Refresh
        // pairs lock i and badge i with machine i. Leaving a machine out of one list would shift
        // the badges after it onto the wrong cabinets.
        carousel.carouselObjects.emplace_back(&machine);
        view.locks.emplace_back(&lock);
        view.owedBadges.emplace_back(&owed);
    }
    carousel.startAt = Lobby::lastChosen;
    return carousel;
}

// Coins, level and experience along the top, with the hourly reward, the shop and the settings.
void BuildTopBar(World& world, Transform& c, Lobby& lobby) {
    AddImage(Place(world, "Top Bar", c, {960.f, 1010.f}, {1920.f, 150.f}), "panel");
    // Positions are centres counted from the parent's lower left corner. This plate is 440 by 96,
    // so a child at y = 48 sits at half its height, and the balance text at x = 250, 330 wide,
    // runs from 85 to 415, inside the plate.
    SceneObject& coins = Place(world, "Balance Plate", c, {820.f, 1010.f}, {440.f, 96.f});
    AddImage(coins, "panel");
    AddImage(Place(world, "Coin", coins.transform(), {52.f, 48.f}, {80.f, 80.f}), "coin_icon");
    Platform::Text& balance = AddText(Place(world, "Text Balance", coins.transform(), {250.f, 48.f}, {330.f, 80.f}),
                                      "DejaVu Sans Bold", 52, kGold);
    balance.gameObject().AddComponent<RefreshBalance>();
    lobby.Balance = &balance;

    SceneObject& star = Place(world, "Level", c, {1140.f, 1008.f}, {124.f, 124.f});
    AddImage(star, "level_star");
    lobby.textLevel = &AddText(Place(world, "Text Level", star.transform(), {62.f, 58.f}, {100.f, 50.f}),
                               "DejaVu Sans Bold", 36, kGold);
    lobby.sliderExp = &AddProgressBar(world, "Exp Bar", c, {1390.f, 1030.f}, {320.f, 36.f});
    lobby.textExp =
        &AddText(Place(world, "Text Exp", c, {1390.f, 982.f}, {320.f, 44.f}), "DejaVu Sans Bold", 30, kGold);

    // Each row carries the address of the Lobby field to fill, so a button added here needs a
    // field of its own.
    const std::tuple<const char*, const char*, Platform::Weak<Platform::Button>*> icons[] = {
        {"Button Shop", "icon_shop", &lobby.shopButton},
        {"Button Settings", "icon_settings", &lobby.settingsButton},
    };
    // With buttons 120 wide and a step of 150, the two cover 1620 to 1740 and 1770 to 1890, which
    // leaves 30 between them and 30 to the edge at 1920.
    float x = 1680.f;
    for (const auto& [name, icon, field] : icons) {
        Platform::Button& button = AddButton(world, name, c, {x, 1010.f}, {120.f, 120.f}, "round_button", "", 0);
        AddImage(Place(world, "Icon", button.transform(), {60.f, 60.f}, {76.f, 76.f}), icon).raycastTarget = false;
        *field = &button;
        x += 150.f;
    }
}

void BuildLobby(World& world, const std::vector<CatalogueSkin>& machines) {
    // Spans the whole build, since components are added first and given their references later,
    // while CarouselView::Awake and UnlockNews::Awake read those references: view.carousel is set
    // only after BuildCarousel has returned.
    World::BuildScope build(world);
    const glm::vec2 design = Platform::CanvasView::kDesign;
    // A canvas of its own, made ahead of the main one, keeps the picture behind the controls.
    SceneObject& backdrop = Platform::CreateCanvasRoot(world, "Lobby Backdrop");
    AddImage(Place(world, "Background", backdrop.transform(), design * 0.5f, design), "lobby_background").detail =
        kBackgroundDetail;
    BuildCamera(world);

    SceneObject& canvas = Platform::CreateCanvasRoot(world, "Lobby");
    Transform& c = canvas.transform();
    CarouselView& view = *canvas.AddComponent<CarouselView>();
    CreateCarousel& carousel = BuildCarousel(world, machines, view);
    Lobby& lobby = *canvas.AddComponent<Lobby>();
    lobby.Carrosel = &carousel.gameObject();
    lobby.sounds = canvas.AddComponent<Platform::AudioSource>();
    view.lobby = &lobby;
    BuildTopBar(world, c, lobby);
    BuildHourlyPanel(world, c, {250.f, 1000.f});
    view.carousel = &carousel;
    view.machineName = &AddText(Place(world, "Text Machine", c, {960.f, 884.f}, {1000.f, 76.f}), "Lobster", 64, kGold);
    Platform::Text& unlock =
        AddText(Place(world, "Text Unlock", c, {960.f, 818.f}, {1200.f, 50.f}), "DejaVu Sans Bold", 34, kWhite);
    carousel.UnlockText = &unlock;
    // Where an unlocked machine shows no unlock text: what it owes.
    view.owedCaption =
        &AddText(Place(world, "Text Owed", c, {960.f, 818.f}, {1200.f, 50.f}), "DejaVu Sans Bold", 40, kGold);
    view.emptyMessage =
        &AddText(Place(world, "Text Empty", c, {960.f, 560.f}, {1600.f, 80.f}), "DejaVu Sans Bold", 44, kWhite,
                 "No machines to show: the skin catalogue holds none that loads (the log says why).");

    // The select button turns the carousel with left and right.
    SceneObject& playObject = Place(world, "Button Play", c, {960.f, 140.f}, {480.f, 150.f});
    CarouselPlayButton& play = *playObject.AddComponent<CarouselPlayButton>();
    play.targetGraphic = &AddImage(playObject, carousel.UnlockedDefaultSprite);
    play.carousel = &carousel;
    view.playCaption = &AddText(Place(world, kButtonCaption, playObject.transform(), {240.f, 75.f}, {480.f, 150.f}),
                                "Bebas Neue Bold", 80, kWhite, "PLAY");
    carousel.Play = &play;

    // The arrows stand 340 to either side of the play button's centre at 960. The button ends at
    // 720 and 1200, the arrows begin at 695 and 1225, so the gap is 25 on both sides.
    lobby.leftButton = &AddButton(world, "Button Left", c, {620.f, 140.f}, {150.f, 150.f}, "arrow_left", "", 0);
    lobby.rightButton = &AddButton(world, "Button Right", c, {1300.f, 140.f}, {150.f, 150.f}, "arrow_right", "", 0);

    // Machines the level has opened since the last visit, said once over the stage.
    UnlockNews& news = *canvas.AddComponent<UnlockNews>();
    // The news keeps its own copy of the list, which its Awake compares with the stored level to
    // decide whether the plate below stays visible.
    news.machines = machines;
    SceneObject& plate = Place(world, "Unlock News", c, {960.f, 330.f}, {1600.f, 120.f});
    AddImage(plate, "banner_plate").raycastTarget = false;
    news.plate = &plate;
    news.line = &AddText(Place(world, "Text Unlock News", plate.transform(), {800.f, 60.f}, {1480.f, 110.f}),
                         "Lobster", 52, kGold);

    // Needs only the lobby, as it asks Lobby::carousel() for the carousel in each frame.
    canvas.AddComponent<CarouselPointer>()->lobby = &lobby;
    // Last, so that its page lies over everything else of the lobby.
    lobby.leaveQuestion = &BuildLeaveQuestion(world, c);
    // CarouselPointer searches the world for this component at every press, to leave presses on a
    // control alone; without it, a press on a button would count as one on the carousel too.
    Platform::SceneObject& events = world.CreateObject("EventSystem");
    events.AddComponent<Platform::EventSystem>();
    events.AddComponent<FocusFrame>();
}

}  // namespace

// The list moves into the lambda, which owns it from then on, so the caller need not keep it and
// every build of the scene sees the same machines in the same order.
void RegisterLobbyScene(Platform::SceneManager& scenes, std::vector<CatalogueSkin> machines) {
    scenes.Register(SceneNames::kLobby,
                    [machines = std::move(machines)](Platform::Scene& scene) { BuildLobby(scene.world(), machines); });
}
