/*
 * Places the machines on a circle around the centre object and turns that object to bring one of
 * them to the front. Start lays out the circle and sets the first angle. The rotate methods only
 * move the target newAngle and, with AssumeObject, the chosen index, while Update eases the centre
 * towards the target, so the choice changes at once and the picture catches up. Start and each
 * turn end in CheckforUnlocked, which settles the chosen machine's lock, redraws the select button
 * and raises onChosenChanged.
 */
#include "shell/lobby/create_carousel.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/number_text.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "themed/save/saved_state.h"
#include "shell/save/shell_saved_keys.h"

namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

glm::quat AboutUp(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. `from` must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int StoredLevel() {
    using namespace Corvala::Slot;
    return StoredProgress(Platform::Prefs()).lv;
}

}  // namespace

std::string FillUnlockText(std::string text, int cost, int level) {
    ReplaceAll(text, "#COST#", Platform::GroupedNumber(cost));
    ReplaceAll(text, "#LVL#", std::to_string(level));
    return text;
}

CarouselMachine* CreateCarousel::machine(int index) const {
    // Null stands for an index out of range, an object that is gone and an object without the
    // component, so callers need a single test.
    if (index < 0 || index >= count()) return nullptr;
    Platform::SceneObject* object = carouselObjects[static_cast<std::size_t>(index)].Get();
    return object ? object->GetComponent<CarouselMachine>() : nullptr;
}

CarouselMachine* CreateCarousel::chosen() const { return machine(ChosenObject); }

int CreateCarousel::IndexOf(const Platform::SceneObject& object) const {
    for (int i = 0; i < count(); ++i)
        if (Platform::SceneObject* m = carouselObjects[static_cast<std::size_t>(i)].Get())
            if (object.transform().IsChildOf(m->transform())) return i;
    return -1;
}

std::string CreateCarousel::CastPicker() const {
    if (!theRayCaster) return "";
    theRayCaster->SetPosition(transform().position());
    // The picker is not a child of the centre and Start gives it no rotation, so the ray keeps
    // pointing along the world's negative z while the circle turns past it.
    const glm::vec3 backward = theRayCaster->rotation() * glm::vec3(0.f, 0.f, -1.f);
    const auto hit = Platform::Physics::Raycast(world(), transform().position(), backward, DistanceFromCenter);
    return hit ? hit->object->name() : "";
}

void CreateCarousel::Start() {
    const int n = count();
    Platform::Transform& centre = transform();
    // No machines: nothing stands on the circle and nothing can be chosen.
    if (n == 0) {
        Platform::Log::Write("The carousel has no machines to show.");
        CheckforUnlocked();
        return;
    }
    if (Platform::SceneObject* first = carouselObjects[0].Get()) Platform::Log::Info(first->name());

    Platform::SceneObject& picker = world().CreateObject("RaycastPicker");
    picker.transform().SetPosition(centre.position());
    picker.transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    theRayCaster = &picker.transform();

    if (ResetCenterRotation) centre.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    // 360 degrees shared out: 72 for 5 machines, 60 for 6. The first machine is placed one step
    // round, not at zero.
    Angle = diameter / static_cast<float>(n);
    float a = Angle;
    for (const auto& weak : carouselObjects) {
        Platform::SceneObject* object = weak.Get();
        if (!object) continue;
        Platform::Transform& t = object->transform();
        t.SetPosition(centre.position());
        t.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // As a child of the centre the machine is carried along when Update turns the centre.
        t.SetParent(&centre, true);
        t.SetPosition(centre.position() + glm::vec3(0.f, 0.f, DistanceFromCenter));
        // Turned about the vertical through the centre: position and orientation both.
        const glm::quat turn = AboutUp(a);
        t.SetPosition(centre.position() + turn * (t.position() - centre.position()));
        t.SetRotation(turn * t.rotation());
        a += Angle;
    }
    const glm::vec3 euler = centre.eulerAngles();
    // The front lies where the picking ray points, 180 degrees from where each machine is put
    // before its turn. With the centre reset, 4 machines give 90 + 90 = 180 and 5 give 72 + 108 =
    // 180, so machine 0 is in front directly. With 6, 60 + 60 = 120 falls short, and the ray below
    // makes up the rest.
    newAngle = (n % 2 == 1 ? 1.5f : 1.f) * Angle;
    centre.SetEulerAngles({euler.x, newAngle, euler.z});

    const std::string hit = CastPicker();
    const Platform::SceneObject* first = carouselObjects[0].Get();
    if (first && hit != first->name()) {
        // With 6 machines the ray meets machine 1, and one more step of 60 takes machine 0 to 180.
        // The match is by name, so the machines need distinct names; a ray that meets nothing
        // leaves the angle alone.
        for (int j = 0; j < n; ++j) {
            const Platform::SceneObject* object = carouselObjects[static_cast<std::size_t>(j)].Get();
            if (!object || object->name() != hit) continue;
            const glm::vec3 e = centre.eulerAngles();
            centre.SetEulerAngles({e.x, e.y + Angle * static_cast<float>(j), e.z});
            // The target must follow the correction, or Update would ease the centre back to the
            // old angle.
            newAngle = centre.eulerAngles().y;
            break;
        }
    }

    // Back from a machine: that machine stands in front at once.
    if (startAt > 0 && startAt < n) {
        ChosenObject = startAt;
        // Machine startAt stands that many steps further round, so the centre turns back by as
        // many: with 6 machines and startAt 2, 120 - 120 = 0, and machine 2 at 3 * 60 = 180 is in
        // front.
        newAngle -= Angle * static_cast<float>(startAt);
        centre.SetEulerAngles({euler.x, newAngle, euler.z});
        firstTime = false;
    }
    CheckforUnlocked();
}

void CreateCarousel::Update() {
    if (!AssumeObject) {
        const std::string hit = CastPicker();
        if (!hit.empty()) Platform::Log::Info(hit);
    }
    if (count() == 0) return;
    Platform::Transform& centre = transform();
    // At 0.1 a step of 72 degrees moves 7.2, then 6.48, and so slows down towards the target.
    // slerp takes the shorter way round, so newAngle may run past 360 or below 0 without the
    // circle spinning back.
    centre.SetRotation(glm::slerp(centre.rotation(), AboutUp(newAngle), std::clamp(speedOfrotation, 0.f, 1.f)));
}

float CreateCarousel::BaseAngle() {
    // Later turns build on the target, not on the angle reached so far, so two quick presses add
    // up to two full steps.
    if (!firstTime) return newAngle;
    firstTime = false;
    return transform().eulerAngles().y;
}

void CreateCarousel::rotateTheCarouselLeft() {
    const int n = count();
    if (n == 0) return;
    // Machines stand at growing angles, so adding a step brings the previous one forward; the
    // index below goes down to match, from 0 to n - 1.
    newAngle = BaseAngle() + Angle;
    if (AssumeObject) {
        ChosenObject = (ChosenObject > 0 ? ChosenObject : n) - 1;
        if (Platform::SceneObject* m = carouselObjects[static_cast<std::size_t>(ChosenObject)].Get())
            Platform::Log::Info(m->name());
    }
    CheckforUnlocked();
}

void CreateCarousel::rotateTheCarouselRight() {
    const int n = count();
    if (n == 0) return;
    newAngle = BaseAngle() - Angle;
    if (AssumeObject) {
        // The mirror of the left turn: the angle drops one step while the index goes up, and the
        // last machine is followed by 0.
        ChosenObject = ChosenObject < n - 1 ? ChosenObject + 1 : 0;
        if (Platform::SceneObject* m = carouselObjects[static_cast<std::size_t>(ChosenObject)].Get())
            Platform::Log::Info(m->name());
    }
    CheckforUnlocked();
}

void CreateCarousel::CheckforUnlocked() {
    CarouselMachine* m = chosen();
    if (m && !m->skin.UNLOCKED) {
        Platform::PreferenceStore& store = Platform::Prefs();
        // Either a stored unlock or a high enough stored level opens the machine. The level's
        // unlock is stored too, so it no longer depends on the level. Nothing here locks a machine
        // again.
        if (IsUnlocked(store, ChosenObject)) m->skin.UNLOCKED = true;
        if (StoredLevel() >= m->skin.Level) {
            MarkUnlocked(store, ChosenObject);
            m->skin.UNLOCKED = true;
        }
    }
    const bool unlocked = m && m->skin.UNLOCKED;
    if (Platform::Button* play = Play.Get()) {
        const SpriteStates& states = unlocked ? Unlocked : Locked;
        if (play->targetGraphic) play->targetGraphic->sprite = unlocked ? UnlockedDefaultSprite : LockedDefaultSprite;
        play->spriteState.highlighted = states.highlighted;
        play->spriteState.selected = states.highlighted;
        play->spriteState.pressed = states.pressed;
        play->spriteState.disabled = states.disabled;
        // A locked machine keeps the button pressable, because the same press buys it; only having
        // no machine disables it.
        play->interactable = m != nullptr;
    }
    if (Platform::Text* text = UnlockText.Get())
        text->text = !m || unlocked ? "" : FillUnlockText(UnlockTextString, m->skin.Cost, m->skin.Level);
    onChosenChanged.Raise();
}
