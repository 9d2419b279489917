/*
 * Builds the demo screen and runs its menu. BuildDemoScene loads the machine files twice, once for
 * the shared screen and once for a screen each, then hands the finished screens, buttons and focus
 * targets to a DemoScreen on the canvas. Those lists run parallel to `list`, with index 0 for the
 * shared screen and k for the k-th machine, so an entry added to one needs its match in the
 * others. At run time the menu and switch buttons change the menu's state first and then call
 * FollowMenu, which moves input and focus to match.
 */
#include "themed/view/demo_scene.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/data/machine_loader.h"
#include "engine/machine/ravvel.h"
#include "themed/sounds/tesk_sounds.h"
#include "themed/game/tesk_assets.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "platform/ui/view_parts.h"
#include "themed/scene_names.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

constexpr glm::vec2 kDesign = Platform::CanvasView::kDesign;
// The frame's art is this much larger than the window it holds.
constexpr glm::vec2 kFrameMargin{1.1f, 700.f / 600.f};
// The panel column beside a machine shown alone.
constexpr float kAloneColumn = 1700.f;

// Where one machine goes on a screen: its frame fits `area` centred at
// `centre`, its name above; the balance, win and spin button under the
// frame, or in a column on the right when the machine is alone.
struct Placement {
    glm::vec2 centre;
    glm::vec2 area;
    bool alone;
};

// "TeskBonus" → "TESK BONUS".
std::string Caption(const std::string& name) {
    // A space goes in only where a capital follows something that is not a capital, so a run of
    // capitals stays together: "ABTest" gives "ABTEST". The cast to unsigned char is needed
    // because isupper and toupper are undefined for negative values, which a plain char can hold.
    std::string caption;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(name[i - 1]))) caption += ' ';
        caption += static_cast<char>(std::toupper(c));
    }
    return caption;
}

// Loads machine `number` (from 1) onto `screen` at `slot`, with its panel
// (balance, win, spin button); null when the file does not load.
TeskUI* AddMachine(Platform::World& world, Transform& screen, const std::filesystem::path& file, int number,
                   const Placement& slot) {
    RavvelFramework::MachineLoad load = RavvelFramework::MachineLoader::LoadFile(file, world, &screen);
    // Errors are logged whether or not the load succeeded, so a machine can appear on the screen
    // and still leave lines in the log.
    for (const std::string& error : load.errors) Platform::Log::Write(error);
    if (!load) return nullptr;
    RavvelFramework::Ravvel& machine = *load.machine;
    machine.config.autoActivate = false;  // the panel activates it as it wakes
    const glm::vec2 frame = machine.mainScreen->rectSize() * kFrameMargin;
    // The smaller ratio keeps the whole frame inside the area. A window of 1000 by 600 has a frame
    // of 1100 by 700; in an area of 580 by 460 the ratios are about 0.53 and 0.66, so the width
    // decides and the scale is 0.53.
    const float scale = std::min(slot.area.x / frame.x, slot.area.y / frame.y);
    PlaceMachine(world, screen, machine, slot.centre, scale);
    // Side by side, names and panels line up whatever each frame's height.
    const float half = (slot.alone ? frame.y * scale : slot.area.y) * 0.5f;
    // For slots 460 high centred at 620, top is 850 and bottom 390, which puts the name at 900,
    // the captions at 345 and the spin button at 200 for each machine in the row.
    const float top = slot.centre.y + half, bottom = slot.centre.y - half;

    const std::string n = std::to_string(number);
    AddText(Place(world, "Label Machine " + n, screen, {slot.centre.x, top + 50.f}, {slot.area.x, 70.f}), "Bebas Neue",
            slot.alone ? 64 : 54, kCaptionGold, Caption(machine.gameObject().name()));
    // Balance and win: captions over figures, side by side or one above the other.
    const float x = slot.alone ? kAloneColumn : slot.centre.x;
    const glm::vec2 balance = slot.alone ? glm::vec2(x, 700.f) : glm::vec2(x - 120.f, bottom - 45.f);
    const glm::vec2 win = slot.alone ? glm::vec2(x, 560.f) : glm::vec2(x + 120.f, bottom - 45.f);
    const glm::vec2 spin = slot.alone ? glm::vec2(x, 360.f) : glm::vec2(x, bottom - 190.f);
    SceneObject& panel = Place(world, "Panel " + n, screen, slot.centre, {0.f, 0.f});
    // A game of its own that keeps no progress; the scene gives it the assets.
    Tesk& tesk = *panel.AddComponent<Tesk>();
    TeskUI& view = *panel.AddComponent<TeskUI>();
    tesk.slot = &machine;
    view.tesk = &tesk;
    view.slot = &machine;
    view.betList = TeskUI::kBets;
    view.playOnAnyClick = false;
    const std::pair<const char*, glm::vec2> captions[] = {{"BALANCE", balance}, {"WIN", win}};
    for (const auto& [caption, at] : captions)
        AddText(Place(world, std::string("Label ") + caption + " " + n, screen, at, {220.f, 40.f}), "Bebas Neue", 34,
                kCaptionGold, caption);
    view.textMoney = &AddText(Place(world, "Text Balance " + n, screen, balance - glm::vec2(0.f, 50.f), {220.f, 56.f}),
                              "DejaVu Sans Bold", 40, kGold);
    view.winText = &AddText(Place(world, "Text Win " + n, screen, win - glm::vec2(0.f, 50.f), {220.f, 56.f}),
                            "DejaVu Sans Bold", 40, kWhite);
    view.buttonPlay = &AddButton(world, "Button Spin " + n, screen, spin,
                                 slot.alone ? glm::vec2(280.f, 120.f) : glm::vec2(240.f, 96.f), "button", "SPIN",
                                 slot.alone ? 64 : 56);
    return &view;
}

// Three machines side by side.
Placement SideBySide(int column) {
    // Centres fall at 330, 960 and 1590. Slots 580 wide at a step of 630 leave 50 between
    // neighbours, so a wider area needs a wider step.
    return {{330.f + 630.f * static_cast<float>(column), 620.f}, {580.f, 460.f}, false};
}

// One machine on the whole screen.
const Placement kAlone{{820.f, 490.f}, {1300.f, 680.f}, true};

Platform::Button& MenuButton(Platform::World& world, Transform& panel, const std::string& name,
                             const std::string& caption, float y) {
    return AddButton(world, name, panel, {310.f, y}, {460.f, 84.f}, "button", caption, 44);
}

}  // namespace

// Redirects the references of a cloned menu to the clone's own objects, the base class's first. A
// new Weak field has to be added here too, or the copy goes on pointing at the original's object.
void DemoScreen::RemapReferences(const Platform::CloneMap& map) {
    DemoMenu::RemapReferences(map);
    map.Remap(menuButton);
    map.Remap(languageButton);
    map.RemapEach(switchButtons);
    map.RemapEach(screenFocus);
    map.Remap(screens);
}

// The base class wakes first, then each button that is set gets its handler. The handlers call
// FollowMenu last, so that it reads the new menu state and index. The call at the end sets input
// and focus for the state the scene starts in.
void DemoScreen::Awake() {
    DemoMenu::Awake();
    if (menuButton)
        connections_.Listen(menuButton->onClick, [this] {
            ToggleMenu();
            FollowMenu();
        });
    if (languageButton) connections_.Listen(languageButton->onClick, [this] { ToggleLanguage(); });
    for (std::size_t i = 0; i < switchButtons.size(); ++i)
        if (switchButtons[i])
            connections_.Listen(switchButtons[i]->onClick, [this, i] {
                SwitchSlot(static_cast<int>(i));
                FollowMenu();
            });
    FollowMenu();
}

// Locks or frees the screens before looking for the event system, so the open menu blocks them
// even where there is none. Focus goes to the current screen's switch button while the menu is
// open and to that screen's own button once it is closed.
void DemoScreen::FollowMenu() {
    const bool open = menuOpen();
    if (screens) screens->interactable = !open;
    auto* events = world().FindComponent<Platform::EventSystem>();
    if (!events) return;
    // An index outside the list gives null instead of a read past its end, as does an entry whose
    // button is unset. Either way the focus falls back to the menu button, which is what happens
    // on the shared screen when there are no machine files.
    const auto at = [](const std::vector<Platform::Weak<Platform::Button>>& buttons, int index) {
        return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(index)].Get()
                                                                      : nullptr;
    };
    Platform::Button* focus = open ? at(switchButtons, currentIndex()) : at(screenFocus, currentIndex());
    events->SetSelectedGameObject(focus ? focus : menuButton.Get());
}

DemoScreen* BuildDemoScene(Platform::World& world, const std::vector<std::filesystem::path>& machineFiles) {
    Platform::World::BuildScope build(world);
    SceneObject& canvas = Platform::CreateCanvasRoot(world);
    Transform& c = canvas.transform();
    AddImage(Place(world, "Background", c, kDesign * 0.5f, kDesign), "background").detail = kBackgroundDetail;
    AddText(Place(world, "Title", c, {960.f, 1030.f}, {900.f, 90.f}), "Lobster", 64, {1.f, 0.86f, 0.42f, 1.f},
            "Tesk Slots Demo");
    Platform::Text& fps =
        AddText(Place(world, "Text FPS", c, {150.f, 1035.f}, {260.f, 50.f}), "DejaVu Sans Bold", 32, kWhite);

    // Screen 0 holds every machine; screen k the k-th alone.
    SceneObject& screensObject = Place(world, "Screens", c, kDesign * 0.5f, kDesign);
    auto& screens = *screensObject.AddComponent<Platform::CanvasGroup>();
    std::vector<SceneObject*> screenObjects;
    std::vector<Platform::Weak<Platform::Button>> focus;
    SceneObject& all = Place(world, "Screen All Machines", screensObject.transform(), kDesign * 0.5f, kDesign);
    screenObjects.push_back(&all);
    // Holds place 0 for the shared screen until the first machine's spin button is known. Without
    // it the buttons pushed in the second loop would sit one place too low against `list`.
    focus.emplace_back();
    std::vector<std::string> captions;
    std::vector<TeskUI*> views;
    const int count = static_cast<int>(machineFiles.size());
    for (int i = 0; i < count; ++i) {
        TeskUI* view =
            AddMachine(world, all.transform(), machineFiles[static_cast<std::size_t>(i)], i + 1, SideBySide(i));
        if (!view) return nullptr;
        views.push_back(view);
        if (i == 0) focus[0] = view->buttonPlay;
        captions.push_back(Caption(view->slot->gameObject().name()));
    }
    for (int i = 0; i < count; ++i) {
        SceneObject& alone =
            Place(world, "Screen Machine " + std::to_string(i + 1), screensObject.transform(), kDesign * 0.5f, kDesign);
        // Inactive from the start: its machine wakes when first shown.
        alone.SetActive(false);
        screenObjects.push_back(&alone);
        // A second load of the same file gives this screen a machine of its own. Its labels and
        // buttons carry the same numbered names as those on the shared screen, so a search by name
        // alone can meet either.
        TeskUI* view = AddMachine(world, alone.transform(), machineFiles[static_cast<std::size_t>(i)], i + 1, kAlone);
        if (!view) return nullptr;
        views.push_back(view);
        focus.push_back(view->buttonPlay);
    }
    // One set of sounds, bursts and banners for every machine, over them all.
    const Tesk::Assets assets = BuildTeskAssets(world, c);
    for (TeskUI* view : views) view->tesk->assets = assets;

    // The menu: a dimmed page that takes every click, and a panel of buttons.
    SceneObject& menu = Place(world, "Demo Menu", c, kDesign * 0.5f, kDesign);
    AddImage(menu, "page_dim");
    // Three files give a height of 670: the heading is centred at 610, the screen buttons at 520,
    // 420, 320 and 220, and the language button at 110, which leaves 68 under it. Each further
    // machine adds one step of 100.
    const float panelHeight = 270.f + 100.f * static_cast<float>(count + 1);
    SceneObject& panel = Place(world, "Menu Panel", menu.transform(), {960.f, 590.f}, {620.f, panelHeight});
    AddImage(panel, "panel");
    Transform& p = panel.transform();
    AddText(Place(world, "Label Menu", p, {310.f, panelHeight - 60.f}, {560.f, 70.f}), "Bebas Neue", 56, kCaptionGold,
            "SHOW");
    DemoScreen& demo = *canvas.AddComponent<DemoScreen>();
    float y = panelHeight - 150.f;
    // The buttons are added in the order of screenObjects, the shared screen first, because Awake
    // uses a button's position as the index of the screen to show.
    demo.switchButtons.emplace_back(&MenuButton(world, p, "Button All Machines", "ALL MACHINES", y));
    for (int i = 0; i < count; ++i) {
        y -= 100.f;
        demo.switchButtons.emplace_back(
            &MenuButton(world, p, "Button Machine " + std::to_string(i + 1), captions[static_cast<std::size_t>(i)], y));
    }
    y -= 110.f;
    Platform::Button& language =
        AddButton(world, "Button Language", p, {310.f, y}, {460.f, 84.f}, "button", "LANGUAGE", 44);
    SceneObject& flag = Place(world, "Flag", language.transform(), {92.f, 42.f}, {72.f, 48.f});

    // Over the menu's dimmed page, so that it closes the menu too.
    Platform::Button& menuButton =
        AddButton(world, "Button Demo Menu", c, {1780.f, 1030.f}, {220.f, 76.f}, "button", "MENU", 40);

    for (SceneObject* screen : screenObjects) demo.list.push_back({screen});
    demo.screenFocus = std::move(focus);
    demo.screens = &screens;
    demo.menu = &menu;
    demo.menuButton = &menuButton;
    demo.languageButton = &language;
    demo.imageLanguage = &AddImage(flag, "flag_en");
    demo.spriteEN = "flag_en";
    demo.spriteJP = "flag_jp";
    demo.textFPS = &fps;
    demo.showFPS = true;

    world.CreateObject("EventSystem").AddComponent<Platform::EventSystem>();
    return &demo;
}

void RegisterDemoScene(Platform::SceneManager& scenes, std::vector<std::filesystem::path> machineFiles) {
    // The lambda owns the paths, so they outlive this call, and it passes them on by const
    // reference, which keeps the list whole if the scene is built again.
    scenes.Register(SceneNames::kDemo, [files = std::move(machineFiles)](Platform::Scene& scene) {
        if (!BuildDemoScene(scene.world(), files)) Platform::Runtime::Current().Quit(1);
    });
}

}  // namespace Corvala::Slot
