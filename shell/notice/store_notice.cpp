/*
 * Shows a warning line while the preference store cannot save, and for a while after a failed
 * commit. AddStoreNotice puts a fresh StoreNotice into the lobby, machine and coin shop scenes as
 * each loads. In every frame Update turns the store's health and failure count into timers,
 * Message picks the text from them, and Show applies it.
 */
#include "shell/notice/store_notice.h"

#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "shell/scene_names.h"

namespace {

using Health = Platform::PreferenceStore::Health;

// The plate's colour: a warning, readable over any screen.
constexpr glm::vec4 kWarning{1.f, 0.55f, 0.45f, 1.f};

}  // namespace

// Stricter than the notice in one way only: once health is Ok again purchases pass, even while the
// line is still up.
bool StoreTakesPurchases() { return Platform::Prefs().health() == Health::Ok; }

void StoreNotice::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(line);
    map.Remap(plate);
}

void StoreNotice::Start() {
    // Taking the present count as the baseline keeps failures from before this scene from being
    // announced as new.
    failuresSeen_ = Platform::Prefs().failedCommits();
    Show();
}

const char* StoreNotice::Message() const {
    switch (Platform::Prefs().health()) {
        case Health::ReadOnly:
        case Health::MemoryOnly:
            return kCannotSave;
        case Health::Failing:
            return kCouldNotSave;
        case Health::Ok:
            break;
    }
    // Healthy again, but a commit failed a short while ago: the line stays until its time runs
    // out.
    return shownFor_ > 0.f ? kCouldNotSave : "";
}

void StoreNotice::Update() {
    Platform::PreferenceStore& store = Platform::Prefs();
    const float dt = Platform::Time().deltaTime();
    if (store.failedCommits() != failuresSeen_) {
        failuresSeen_ = store.failedCommits();
        shownFor_ = kShowTime;
    } else if (shownFor_ > 0.f) {
        shownFor_ -= dt;
    }
    // Keep trying: a disk with room again clears the line and lets purchases through.
    if (store.health() == Health::Failing && (retryIn_ -= dt) <= 0.f) {
        retryIn_ = kRetryTime;
        store.CheckWrites();
        // Read again so that a failure counted during this check is not taken for a new one in the
        // next frame, which would restart the display time.
        failuresSeen_ = store.failedCommits();
    }
    Show();
}

void StoreNotice::Show() {
    Platform::Text* text = line.Get();
    if (!text) return;
    const char* message = Message();
    if (text->text != message) text->text = message;
    text->gameObject().SetActive(*message != '\0');
    if (Platform::SceneObject* shown = plate.Get()) shown->SetActive(*message != '\0');
}

void AddStoreNotice(Platform::Runtime& runtime) {
    // The listener keeps a reference to the runtime, which must outlive it. Call this once: a
    // second call would add a second notice to each of these scenes.
    runtime.scenes.onLoaded.AddListener([&runtime](const Platform::Scene& scene) {
        if (scene.name() != SceneNames::kLobby && scene.name() != SceneNames::kMachine &&
            scene.name() != SceneNames::kCoinShop)
            return;
        Platform::World& world = runtime.world;
        Platform::Scene& previous = world.activeScene();
        // The loaded scene is active only while the notice is built; the build scope closes before
        // the previous one is put back.
        world.SetActiveScene(*world.FindScene(scene.name()));
        {
            Platform::World::BuildScope build(world);
            // Its own canvas, made after the scene's: drawn over it.
            Platform::SceneObject& canvas = Platform::CreateCanvasRoot(world, "Store Notice");
            namespace Parts = Platform::ViewParts;
            // Along the bottom edge, below the lobby's buttons and the machine's panel, on a dark plate.
            Platform::SceneObject& plate = Parts::Place(world, "Store Notice Plate", canvas.transform(), {960.f, 24.f},
                                                        {1000.f, 48.f});
            Platform::Image& dim = Parts::AddImage(plate, "page_dim");
            dim.color = {0.f, 0.f, 0.f, 0.75f};
            dim.raycastTarget = false;
            Platform::Text& text = Parts::AddText(
                Parts::Place(world, "Text Store Notice", plate.transform(), {500.f, 24.f}, {1000.f, 48.f}),
                "DejaVu Sans Bold", 32, kWarning);
            text.raycastTarget = false;
            // Sits on the canvas because Show switches the plate and the text off, and this object
            // must go on updating to bring them back.
            StoreNotice& notice = *canvas.AddComponent<StoreNotice>();
            notice.line = &text;
            notice.plate = &plate;
        }
        world.SetActiveScene(previous);
    });
}
