/*
 * Starts each money popup in a free place of the lane, or parks it hidden in a first-come queue.
 * Show tries a popup at once when none is waiting, and Update keeps retrying the front of the
 * queue. Taken places come from the shared PopupRecord, which TryStart also writes to, so a popup
 * started now already blocks the next one tried in the same frame.
 */
#include "themed/popups/money_lane.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "themed/popups/popup_effects.h"
#include "themed/popups/popup_record.h"

namespace Corvala::Slot {

namespace {

Platform::UIRect Moved(Platform::UIRect r, glm::vec2 by) { return {r.min + by, r.max + by}; }

}  // namespace

Platform::UIRect MoneyLane::Envelope(const TeskEffectMoney& money) {
    const Platform::UIRect at = Platform::WorldRect(money.transform());
    return {at.min, at.max + glm::vec2(0.f, kRise)};
}

// Without a record nothing counts as taken, so no popup has to wait.
std::vector<Platform::UIRect> MoneyLane::Taken() const {
    std::vector<Platform::UIRect> taken;
    if (const PopupRecord* log = record.Get())
        for (const char* kind : {"money", "total"})
            for (const Platform::UIRect& r : log->LiveRects(kind)) taken.push_back(r);
    return taken;
}

void MoneyLane::Show(TeskEffectMoney& money, std::string kind, std::string text) {
    // Those waiting go first.
    if (waiting_.empty() && TryStart(money, kind, text)) return;
    money.gameObject().SetActive(false);
    waiting_.push_back({&money, std::move(kind), std::move(text)});
}

// A failed try moves nothing, so the next one measures from the same landing place.
bool MoneyLane::TryStart(TeskEffectMoney& money, const std::string& kind, const std::string& text) {
    const std::vector<Platform::UIRect> taken = Taken();
    Platform::Transform& t = money.transform();
    const Platform::UIRect landed = Envelope(money);
    // Under the reels for its whole rise; a big amount still shows whole on
    // the screen halfway up, where it is brightest.
    const float under = std::min(0.f, kTop - landed.max.y);
    // A plate landing at y 0 to 250 has its envelope top at 350, so under is -65; the limit of -50
    // wins, and halfway up its foot is at 0.
    const glm::vec2 drop{0.f, std::max(under, -(landed.min.y + kRise * 0.5f))};
    const auto free = [&](const Platform::UIRect& r) {
        for (const Platform::UIRect& other : taken)
            if (Overlap({r.min - kGap, r.max + kGap}, other)) return false;
        return r.min.x >= kLeft && r.max.x <= kRight;
    };
    // Where it landed, or beside one of those rising, the nearest first and
    // rightwards before leftwards; alone in the lane it stands where it landed.
    std::vector<float> shifts{0.f};
    for (const Platform::UIRect& other : taken) {
        // With a neighbour ending at 500 and a landing edge at 450 the shift is 62: the new edge,
        // 512, stays 4 units clear even after free() widens it by kGap.
        shifts.push_back(other.max.x + kGap * 1.5f - landed.min.x);
        shifts.push_back(other.min.x - kGap * 1.5f - landed.max.x);
    }
    std::sort(shifts.begin(), shifts.end(),
              [](float a, float b) { return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a > b; });
    const auto place = std::find_if(shifts.begin(), shifts.end(),
                                    [&](float dx) { return free(Moved(landed, drop + glm::vec2(dx, 0.f))); });
    // An empty lane takes even a popup too wide for it, which would otherwise block the queue for
    // good.
    if (place == shifts.end() && !taken.empty()) return false;
    const float dx = place == shifts.end() ? 0.f : *place;
    t.SetLocalPosition(t.localPosition() + glm::vec3(drop + glm::vec2(dx, 0.f), 0.f));
    money.gameObject().SetActive(true);
    if (PopupRecord* log = record.Get()) log->AddPopup(kind, text, t, Envelope(money));
    money.Play(kRise, kTime);
    return true;
}

void MoneyLane::Update() {
    while (!waiting_.empty()) {
        Waiting& next = waiting_.front();
        TeskEffectMoney* money = next.money.Get();
        // A popup destroyed while waiting is dropped; a live one without room holds back those
        // behind it.
        if (money && !TryStart(*money, next.kind, next.text)) return;
        waiting_.pop_front();
    }
}

void MoneyLane::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(record);
    for (Waiting& entry : waiting_) map.Remap(entry.money);
}

}  // namespace Corvala::Slot
