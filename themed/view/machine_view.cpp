#include "themed/view/machine_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/particles/particle_graphic.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "engine/data/machine_loader.h"
#include "engine/hits/hit_info.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/symbol_holder.h"
#include "engine/util/util.h"
#include "engine/reels/reel.h"
#include "engine/reels/reel_info.h"
#include "engine/symbols/symbol.h"
#include "themed/sounds/tesk_sounds.h"

namespace Corvala::Slot {

namespace {

using Platform::SceneObject;
using Platform::Transform;

// The machine's window: its size on the canvas, and where its centre sits.
constexpr float kMachineScale = 1.25f;
const glm::vec2 kMachineCentre{900.f, 600.f};

SceneObject& Place(Platform::World& world, const char* name, Transform& parent, glm::vec2 centre, glm::vec2 size) {
    SceneObject& object = world.CreateObject(name, &parent);
    Transform& t = object.transform();
    t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    t.SetPivot({0.5f, 0.5f});
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(centre);
    return object;
}

Platform::Image& AddImage(SceneObject& object, const char* sprite) {
    Platform::Image& image = *object.AddComponent<Platform::Image>();
    image.sprite = sprite;
    return image;
}

Platform::Text& AddText(SceneObject& object, const char* font, int size, glm::vec4 color, std::string text = {}) {
    Platform::Text& t = *object.AddComponent<Platform::Text>();
    t.font = font;
    t.fontSize = size;
    t.color = color;
    t.text = std::move(text);
    t.wrap = false;
    return t;
}

void Label(Platform::World& world, Transform& parent, const char* caption, glm::vec2 at) {
    AddText(Place(world, caption, parent, at, {240.f, 40.f}), "Bebas Neue", 34, {0.96f, 0.80f, 0.45f, 1.f}, caption);
}

Platform::ParticleSettings WinGlows() {
    Platform::ParticleSettings s;
    s.space = Platform::ParticleSpace::World;
    s.maxParticles = 600;
    s.spread = 360.f;
    s.radius = 30.f;
    s.startLifetime = {0.8f, 1.3f};
    s.startSpeed = {150.f, 520.f};
    s.startSize = {30.f, 64.f};
    // Deep gold, so the glows show over the reels' pale backing too.
    s.startColor = {1.f, 0.58f, 0.05f, 1.f};
    s.startColorAlt = {1.f, 0.78f, 0.22f, 1.f};
    s.gravity = {0.f, -600.f};
    s.drag = 1.4f;
    s.sizeOverLife = {1.f, 0.5f};
    s.colorOverLifeEnd = {1.f, 0.85f, 0.6f, 0.f};
    return s;
}

Platform::ParticleSettings WinSparkles() {
    Platform::ParticleSettings s = WinGlows();
    s.maxParticles = 400;
    s.startSize = {44.f, 90.f};
    s.startRotation = {0.f, 90.f};
    s.rotationSpeed = {-150.f, 150.f};
    s.startColor = {1.f, 0.86f, 0.36f, 1.f};
    s.startColorAlt = {1.f, 1.f, 1.f, 1.f};
    s.gravity = {0.f, -300.f};
    s.sizeOverLife = {1.f, 0.3f};
    s.colorOverLifeEnd = {1.f, 1.f, 1.f, 0.f};
    return s;
}

Platform::ParticleSystem& AddBurst(Platform::World& world, Transform& parent, const char* name, const char* sprite,
                                   const Platform::ParticleSettings& settings) {
    SceneObject& object = Place(world, name, parent, kMachineCentre, {0.f, 0.f});
    Platform::ParticleSystem& system = *object.AddComponent<Platform::ParticleSystem>();
    system.settings = settings;
    object.AddComponent<Platform::ParticleGraphic>()->sprite = sprite;
    return system;
}

}  // namespace

void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile) {
    scenes.Register("Machine", [machineFile](Platform::Scene& scene) {
        if (!BuildMachineView(scene.world(), machineFile)) Platform::Runtime::Current().Quit(1);
    });
}

void RegisterTeskSounds(Platform::AudioOutput& audio) {
    for (TeskSound id : kAllTeskSounds) audio.AddClip(TeskSoundName(id), MakeTeskSound(id));
}

void MachineView::Awake() {
    if (!machine) return;
    auto& cb = machine->callbacks;
    connections_.Listen(cb.onRoundStart, [this] { roundWin = 0; });
    connections_.Listen(cb.onReelStart, [this](const RavvelFramework::ReelInfo& info) {
        if (info.isFirstReel() && effects) effects->PlayOneShot(TeskSoundName(TeskSound::Spin));
    });
    connections_.Listen(cb.onReelStop, [this](const RavvelFramework::ReelInfo& info) {
        if (!effects) return;
        // Each reel lands a little higher than the one before, a rising run of thuds.
        effects->PlayOneShot(TeskSoundName(TeskSound::ReelStop), 0.8f,
                             1.f + 0.05f * static_cast<float>(info.reel ? info.reel->index : 0));
    });
    connections_.Listen(cb.onProcessHit, [this](RavvelFramework::HitInfo& hit) {
        if (!effects || !hit.hitSymbol) return;
        TeskSound sound = TeskSound::WinSmall;
        if (hit.hitSymbol->payType != RavvelFramework::PayType::Normal)
            sound = TeskSound::WinSpecial;
        else if (hit.hitChains >= 5)
            sound = TeskSound::WinBig;
        else if (hit.hitChains == 4)
            sound = TeskSound::WinMedium;
        effects->PlayOneShot(TeskSoundName(sound));
        if (hit.hitSymbol->payType == RavvelFramework::PayType::Normal) Celebrate(hit);
    });
    connections_.Listen(cb.onAddBalance, [this](const RavvelFramework::BalanceInfo& info) {
        if (info.amount > 0) roundWin += info.amount;
        if (effects && info.amount < 0) effects->PlayOneShot(TeskSoundName(TeskSound::Pay), 0.6f);
    });
    connections_.Listen(cb.onRoundComplete, [this] {
        if (effects && machine->gameInfo() && machine->gameInfo()->roundHits == 0)
            effects->PlayOneShot(TeskSoundName(TeskSound::Lose), 0.7f);
    });
    if (spinButton) connections_.Listen(spinButton->onClick, [this] { PressPlay(); });
}

void MachineView::OnDestroy() { connections_.DisconnectAll(); }

void MachineView::Celebrate(const RavvelFramework::HitInfo& hit) {
    // 2 a cell for three in a row, 9 for four, 28 for five.
    const int chains = std::max(hit.hitChains, 2);
    const int amount = (chains - 2) * (chains - 2) * (chains - 2) + 1;
    for (const RavvelFramework::SymbolHolder* holder : hit.hitHolders) {
        if (!holder) continue;
        for (Platform::ParticleSystem* system : {winGlows.Get(), winSparkles.Get()}) {
            if (!system) continue;
            // World space: moving on to the next cell leaves this burst where it is.
            const glm::vec2 centre = Platform::WorldRect(holder->transform()).center();
            system->transform().SetPosition({centre, system->transform().position().z});
            RavvelFramework::Util::Emit(*system, amount);
        }
    }
}

void MachineView::PressPlay() {
    if (machine && machine->isInitialized()) machine->Play();
}

void MachineView::Update() {
    if (!machine) return;
    if (const RavvelFramework::GameInfo* info = machine->gameInfo()) {
        if (balanceText) balanceText->text = fmt::format("{}", info->balance);
        if (betText) betText->text = fmt::format("{}", info->roundCost());
        if (winText) winText->text = roundWin > 0 ? fmt::format("{}", roundWin) : "";
    }
    // A click or tap off the buttons is a press of play too.
    const Platform::InputState& in = Platform::Input();
    if (in.GetPointerUp()) {
        auto* events = world().FindComponent<Platform::EventSystem>();
        if (!events || !events->SelectableAt(in.pointerPosition())) PressPlay();
    }
}

MachineView* BuildMachineView(Platform::World& world, const std::filesystem::path& machineFile) {
    Platform::World::BuildScope build(world);
    SceneObject& canvas = Platform::CreateCanvasRoot(world);
    Transform& c = canvas.transform();

    AddImage(Place(world, "Background", c, Platform::CanvasView::kDesign * 0.5f, Platform::CanvasView::kDesign),
             "background");

    RavvelFramework::MachineLoad load = RavvelFramework::MachineLoader::LoadFile(machineFile, world, &c);
    for (const std::string& error : load.errors) Platform::Log::Write(error);
    if (!load) return nullptr;
    RavvelFramework::Ravvel& machine = *load.machine;
    Transform& root = machine.transform();
    root.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root.SetAnchoredPosition(kMachineCentre);
    root.SetLocalScale(glm::vec3(kMachineScale));
    // The window shows the visible rows only, over the reels' backing.
    SceneObject& screen = machine.mainScreen->gameObject();
    screen.AddComponent<Platform::RectMask>();
    AddImage(screen, "reel_back");
    const glm::vec2 window = machine.mainScreen->rectSize() * kMachineScale;
    // The frame's art leaves a 1000 x 600 window in 1100 x 700.
    SceneObject& frame = Place(world, "Frame", c, kMachineCentre, window * glm::vec2(1.1f, 700.f / 600.f));
    AddImage(frame, "reel_frame");
    // Beneath the machine, so that line badges and lifted winning symbols show over it.
    frame.transform().SetSiblingIndex(root.GetSiblingIndex());

    AddText(Place(world, "Title", c, {kMachineCentre.x, 1010.f}, {900.f, 110.f}), "Lobster", 86,
            {1.f, 0.86f, 0.42f, 1.f}, "Tesk Slots");

    AddImage(Place(world, "Panel", c, {kMachineCentre.x, 120.f}, {1100.f, 150.f}), "panel");
    MachineView& view = *canvas.AddComponent<MachineView>();
    view.machine = &machine;
    const glm::vec4 gold{1.f, 0.93f, 0.70f, 1.f};
    const float columns[3] = {kMachineCentre.x - 350.f, kMachineCentre.x, kMachineCentre.x + 350.f};
    const char* captions[3] = {"BALANCE", "BET", "WIN"};
    Platform::Weak<Platform::Text>* texts[3] = {&view.balanceText, &view.betText, &view.winText};
    for (int i = 0; i < 3; ++i) {
        Label(world, c, captions[i], {columns[i], 160.f});
        *texts[i] =
            &AddText(Place(world, captions[i], c, {columns[i], 100.f}, {320.f, 70.f}), "DejaVu Sans Bold", 48, gold);
    }

    view.winGlows = &AddBurst(world, c, "Win Glows", "glow", WinGlows());
    view.winSparkles = &AddBurst(world, c, "Win Sparkles", "sparkle", WinSparkles());

    SceneObject& spin = Place(world, "Button Play", c, {1640.f, 300.f}, {250.f, 250.f});
    Platform::Image& spinImage = AddImage(spin, "spin_button");
    Platform::Button& button = *spin.AddComponent<Platform::Button>();
    button.targetGraphic = &spinImage;
    AddText(Place(world, "Caption", spin.transform(), {125.f, 125.f}, {200.f, 80.f}), "Bebas Neue Bold", 64,
            {1.f, 1.f, 1.f, 1.f}, "SPIN");
    view.spinButton = &button;

    SceneObject& events = world.CreateObject("EventSystem");
    Platform::EventSystem& system = *events.AddComponent<Platform::EventSystem>();
    system.SetSelectedGameObject(&button);

    view.music = canvas.AddComponent<Platform::AudioSource>();
    view.music->clip = TeskSoundName(TeskSound::Bgm);
    view.music->loop = true;
    view.music->group = "BGM";
    view.music->volume = 0.5f;
    view.music->playOnAwake = true;
    view.effects = canvas.AddComponent<Platform::AudioSource>();
    return &view;
}

}  // namespace Corvala::Slot
