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
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "themed/sounds/tesk_sounds.h"
#include "themed/view/machine_view.h"
#include "themed/view/panel_layout.h"
#include "themed/view/pay_table_page.h"
#include "themed/view/view_parts.h"

namespace Corvala::Slot {

namespace {

using namespace ViewParts;
using Platform::SceneObject;
using Platform::Transform;

// The machine's window: its size on the canvas, and where its centre sits.
constexpr float kMachineScale = 1.25f;
const glm::vec2 kMachineCentre{900.f, 600.f};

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

void PlaceMachine(Platform::World& world, Transform& parent, RavvelFramework::Ravvel& machine, glm::vec2 centre,
                  float scale) {
    Transform& root = machine.transform();
    root.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root.SetAnchoredPosition(centre);
    root.SetLocalScale(glm::vec3(scale));
    // The window shows the visible rows only, over the reels' backing.
    SceneObject& screen = machine.mainScreen->gameObject();
    screen.AddComponent<Platform::RectMask>();
    AddImage(screen, "reel_back");
    const glm::vec2 window = machine.mainScreen->rectSize() * scale;
    // The frame's art leaves a 1000 x 600 window in 1100 x 700.
    SceneObject& frame = Place(world, "Frame", parent, centre, window * glm::vec2(1.1f, 700.f / 600.f));
    AddImage(frame, "reel_frame");
    // Beneath the machine, so that line badges and lifted winning symbols show over it.
    frame.transform().SetSiblingIndex(root.GetSiblingIndex());
}

void RegisterMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile) {
    scenes.Register("Machine", [machineFile](Platform::Scene& scene) {
        if (!BuildMachineView(scene.world(), machineFile)) Platform::Runtime::Current().Quit(1);
    });
}

void RegisterTeskSounds(Platform::AudioOutput& audio) {
    for (TeskSound id : kAllTeskSounds) audio.AddClip(TeskSoundName(id), MakeTeskSound(id));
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
    // The panel activates the machine as it wakes.
    machine.config.autoActivate = false;
    PlaceMachine(world, c, machine, kMachineCentre, kMachineScale);

    AddText(Place(world, "Title", c, {kMachineCentre.x, 1010.f}, {900.f, 110.f}), "Lobster", 86,
            {1.f, 0.86f, 0.42f, 1.f}, "Tesk Slots");

    MachineView& view = *canvas.AddComponent<MachineView>();
    view.slot = &machine;
    view.betList = MachineView::kBets;
    view.keepsProgress = true;
    BuildPanel(world, c, view);
    view.winGlows = &AddBurst(world, c, "Win Glows", "glow", WinGlows());
    view.winSparkles = &AddBurst(world, c, "Win Sparkles", "sparkle", WinSparkles());
    BuildPayTablePage(world, c, machine, view);

    SceneObject& events = world.CreateObject("EventSystem");
    events.AddComponent<Platform::EventSystem>()->SetSelectedGameObject(view.spinButton.Get());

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
