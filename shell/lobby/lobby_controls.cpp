/*
 * Turns directional and pointer input into turns of the lobby's carousel, and keeps the texts and
 * badges in step with the chosen machine. A move on the play button and a press and release on the
 * stage both end in the carousel's rotate calls, or in Lobby::Select for a tap on the front
 * machine. The view works from the other side: it listens for a change of choice, then reads the
 * machines and the store afresh.
 */
#include "shell/lobby/lobby_controls.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/render3d/camera.h"
#include "platform/render3d/world_sprite.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "engine/util/util.h"
#include "themed/save/saved_state.h"
#include "shell/lobby/create_carousel.h"
#include "shell/lobby/lobby.h"

bool CarouselPlayButton::OnMove(glm::vec2 direction) {
    CreateCarousel* c = carousel.Get();
    if (!c || std::abs(direction.x) < 0.5f) return false;
    if (direction.x < 0.f) {
        c->rotateTheCarouselLeft();
    } else {
        c->rotateTheCarouselRight();
    }
    return true;
}

void CarouselPointer::RemapReferences(const Platform::CloneMap& map) { map.Remap(lobby); }

// Works as a gesture spread over frames: the press decides whether it belongs to the carousel, and
// only the release that follows acts, as a swipe or a tap.
void CarouselPointer::Update() {
    Lobby* owner = lobby.Get();
    CreateCarousel* c = owner ? owner->carousel() : nullptr;
    const Platform::InputState& in = Platform::Input();
    // Dropping the gesture here keeps a press made before an overlay opened from acting on a
    // release after it closes.
    if (!c || owner->IsCovered()) {
        tracking_ = false;
        return;
    }
    const glm::vec2 at = in.pointerPosition();
    if (in.GetPointerDown()) {
        const auto* events = world().FindComponent<Platform::EventSystem>();
        tracking_ = !events || !events->SelectableAt(at);
        downAt_ = at;
    }
    if (!in.GetPointerUp() || !tracking_) return;
    tracking_ = false;
    const float dx = at.x - downAt_.x;
    if (std::abs(dx) >= swipeDistance) {
        // The machines follow the finger: a swipe to the left brings the one on the right to the front.
        if (dx < 0.f) {
            c->rotateTheCarouselLeft();
        } else {
            c->rotateTheCarouselRight();
        }
        return;
    }
    const Platform::Camera* camera = Platform::Camera::main(world());
    if (!camera) return;
    const Platform::Ray ray = camera->CanvasPointToRay(at);
    const auto hit = Platform::Physics::Raycast(world(), ray.origin, ray.direction);
    const int index = hit ? c->IndexOf(*hit->object) : -1;
    if (index < 0) return;
    const int n = c->count();
    // Steps forward in index order, wrapped to 0..n-1; adding n keeps the sum from going negative
    // while both indices are in range. With n = 5 and machine 4 chosen, machine 1 gives (1 - 4 +
    // 5) % 5 = 2, so two turns right; machine 3 gives 4, more than 5 / 2, so one turn left.
    const int right = (index - c->ChosenObject + n) % n;
    if (right == 0) {
        owner->Select();
    } else if (right <= n / 2) {
        for (int i = 0; i < right; ++i) c->rotateTheCarouselRight();
    } else {
        for (int i = 0; i < n - right; ++i) c->rotateTheCarouselLeft();
    }
}

void CarouselView::Awake() {
    // Only subscribes: the first fill waits for the carousel's first event.
    if (CreateCarousel* c = carousel.Get()) connection_ = c->onChosenChanged.AddListener([this] { Refresh(); });
}

void CarouselView::Refresh() {
    CreateCarousel* c = carousel.Get();
    if (!c) return;
    CarouselMachine* front = c->chosen();
    // shownIndex_ starts at -1, so the first fill is silent, as is a refresh that finds the same
    // machine in front.
    if (shownIndex_ >= 0 && shownIndex_ != c->ChosenObject)
        if (Lobby* owner = lobby.Get()) owner->PlaySound("audioBet");
    shownIndex_ = c->ChosenObject;
    if (Platform::Text* name = machineName.Get()) name->text = front ? front->gameObject().name() : "";
    if (Platform::Text* caption = playCaption.Get()) caption->text = !front || front->skin.UNLOCKED ? "PLAY" : "UNLOCK";
    if (Platform::Text* message = emptyMessage.Get()) message->gameObject().SetActive(c->count() == 0);
    // A machine the player's level already opens shows no lock, though its
    // marker is written only when it first comes to the front.
    const int level = Corvala::Slot::StoredProgress(Platform::Prefs()).lv;
    for (std::size_t i = 0; i < locks.size(); ++i) {
        Platform::SceneObject* lock = locks[i].Get();
        const CarouselMachine* m = c->machine(static_cast<int>(i));
        if (lock && m) lock->SetActive(!m->skin.UNLOCKED && level < m->skin.Level);
    }
    // Free spins and bonus rounds won and left wait on their machine.
    for (std::size_t i = 0; i < owedBadges.size(); ++i) {
        Platform::SceneObject* badge = owedBadges[i].Get();
        const CarouselMachine* m = c->machine(static_cast<int>(i));
        if (badge && m) badge->SetActive(Corvala::Slot::StoredOwed(Platform::Prefs(), m->gameObject().name()).any());
    }
    if (Platform::Text* caption = owedCaption.Get())
        caption->text =
            front ? OwedCaption(Corvala::Slot::StoredOwed(Platform::Prefs(), front->gameObject().name())) : "";
}

std::string OwedCaption(const Corvala::Slot::OwedRounds& owed) {
    const auto count = [](int n, const char* one, const char* many) {
        return n > 0 ? std::to_string(n) + " " + (n == 1 ? one : many) : std::string();
    };
    // Zero or less gives an empty part, which the last line joins without a plus sign. With no
    // free spins, bonuses 1 and bonusRounds 2 read "3 BONUS ROUNDS".
    const std::string spins = count(owed.freeSpins, "FREE SPIN", "FREE SPINS");
    const std::string rounds =
        count(RavvelFramework::Util::SaturatedAdd(owed.bonuses, owed.bonusRounds), "BONUS ROUND", "BONUS ROUNDS");
    return spins.empty() || rounds.empty() ? spins + rounds : spins + " + " + rounds;
}
