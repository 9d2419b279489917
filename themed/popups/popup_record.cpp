/*
 * Keeps a bounded log of popups, banners and wins, stamped with frame numbers. Popups and banners
 * enter as open entries; LateUpdate then widens each one's rect while its part is active and
 * closes it once the part is gone or inactive. LiveRects reads the open popup entries, which is
 * how other code learns what places are taken.
 */
#include "themed/popups/popup_record.h"

#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace Corvala::Slot {

namespace {

std::int64_t Frame() { return Platform::Time().frameCount(); }

Platform::UIRect Union(const Platform::UIRect& a, const Platform::UIRect& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Past kKept the oldest entry goes even if it is still open, and is then neither followed nor
// found by LiveRects.
template <class T>
void Keep(std::deque<T>& entries, T entry) {
    entries.push_back(std::move(entry));
    while (entries.size() > PopupRecord::kKept) entries.pop_front();
}

}  // namespace

bool Overlap(const Platform::UIRect& a, const Platform::UIRect& b) { return !a.Intersect(b).empty(); }

void PopupRecord::AddPopup(std::string kind, std::string text, Platform::Transform& part,
                           const Platform::UIRect& covers) {
    Keep(popups, Shown{std::move(kind), std::move(text), covers, Frame(), std::nullopt, &part.gameObject()});
}

void PopupRecord::AddBanner(std::string kind, std::string text, Platform::Transform& part) {
    Keep(banners,
         Shown{std::move(kind), std::move(text), Platform::WorldRect(part), Frame(), std::nullopt, &part.gameObject()});
}

void PopupRecord::AddWin(std::string text, std::vector<Platform::UIRect> cells) {
    Keep(wins, Win{std::move(text), Frame(), std::move(cells)});
}

// An entry stays open until the next LateUpdate notices that its part has gone, so a place can
// count as taken slightly longer than it is.
std::vector<Platform::UIRect> PopupRecord::LiveRects(const std::string& kind) const {
    std::vector<Platform::UIRect> rects;
    for (const Shown& shown : popups)
        if (!shown.end && shown.kind == kind) rects.push_back(shown.rect);
    return rects;
}

void PopupRecord::Follow(std::deque<Shown>& shown) {
    for (Shown& entry : shown) {
        // Closing is final: a part hidden and shown again needs a new entry. So a part must be
        // active by the first LateUpdate after it is added.
        if (entry.end) continue;
        if (Platform::SceneObject* part = entry.part.Get(); part && part->activeInHierarchy())
            entry.rect = Union(entry.rect, Platform::WorldRect(part->transform()));
        else
            entry.end = Frame();
    }
}

void PopupRecord::RemapReferences(const Platform::CloneMap& map) {
    for (std::deque<Shown>* shown : {&popups, &banners})
        for (Shown& entry : *shown) map.Remap(entry.part);
}

void PopupRecord::LateUpdate() {
    Follow(popups);
    Follow(banners);
}

}  // namespace Corvala::Slot
