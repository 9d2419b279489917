/*
 * Keeps at most one ring, made as a child of the focused control. LateUpdate compares the focus
 * with the control that carries the ring, rebuilds the ring when they differ, and otherwise only
 * keeps it on top and pulses it.
 */
#include "shell/focus/focus_frame.h"

#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "shell/focus/focus_handling.h"

void FocusFrame::Hide() {
    if (Platform::Image* ring = ring_.Get()) world().Destroy(ring->gameObject());
    ring_ = {};
    shown_ = {};
}

void FocusFrame::OnDestroy() { Hide(); }

void FocusFrame::LateUpdate() {
    const auto* events = gameObject().GetComponent<Platform::EventSystem>();
    Platform::Selectable* focused = events ? events->currentSelected() : nullptr;
    // The pointer on another control lights that one: one ring at a time.
    if (!focused || !focused->IsInteractable() || !KeepsFocus() || focused->outshone) {
        Hide();
        return;
    }
    // The second test covers a ring destroyed along with its parent.
    if (focused != shown_.Get() || !ring_) {
        Hide();
        // A child of the control, drawn over it, going with it when its scene goes.
        Platform::SceneObject& object = world().CreateObject("Focus Ring", &focused->transform());
        Platform::Transform& t = object.transform();
        t.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        // The anchors stretch with the control, so this is added to its size: at margin 14, 300 by
        // 96 becomes 328 by 124.
        t.SetSizeDelta({2.f * margin, 2.f * margin});
        t.SetAnchoredPosition({0.f, 0.f});
        Platform::Image& ring = *object.AddComponent<Platform::Image>();
        const glm::vec2 size = focused->transform().rectSize();
        ring.sprite = size.x > 1.4f * size.y ? "focus_ring_wide" : "focus_ring_round";
        ring.raycastTarget = false;
        ring_ = &ring;
        shown_ = focused;
    }
    ring_->transform().SetAsLastSibling();
    // Unscaled time keeps the pulse independent of the game's time scale; alpha swings between 0.7
    // and 1.
    const double t = Platform::Time().unscaledTime();
    ring_->color.a = 0.85f + 0.15f * static_cast<float>(std::sin(t * 5.0));
}
