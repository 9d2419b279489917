/*
 * Plays banners one after another. Show drops repeats and queues the rest; Next, called from Show
 * or a later Update, plays the front request as a copy held weakly in current_. That reference
 * going empty when the copy is destroyed is what lets the next one start.
 */
#include "themed/popups/banner_queue.h"

#include <algorithm>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "themed/popups/banners.h"
#include "themed/popups/popup_record.h"
#include "themed/popups/tween_sprite.h"

namespace Corvala::Slot {

void BannerQueue::Show(TweenSprite& banner, const std::string& text, int size) {
    // Settled before comparing, so an empty text and the template's caption spelled out count as
    // the same banner.
    const std::string caption = text.empty() && banner.text ? banner.text->text : text;
    if (current_ && shown_.Same(&banner, caption)) return;
    if (std::any_of(waiting_.begin(), waiting_.end(), [&](const Request& r) { return r.Same(&banner, caption); }))
        return;
    waiting_.push_back({&banner, caption, size});
    // Nothing showing and nothing over the machine: at once, this very frame.
    if (!current_ && waiting_.size() == 1 && !Covered()) Next();
}

bool BannerQueue::Covered() const {
    return Platform::Runtime::HasCurrent() && Platform::Scenes().IsCovered(gameObject());
}

void BannerQueue::Next() {
    while (!waiting_.empty()) {
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        TweenSprite* banner = request.banner.Get();
        // A template destroyed while its request waited is skipped, and the next request is tried
        // at once.
        if (!banner) continue;
        TweenSprite& copy = ShowBanner(*banner, request.text, request.size);
        current_ = &copy;
        // Kept for the repeat check in Show; request is moved from, so the record below reads
        // shown_.
        shown_ = std::move(request);
        if (PopupRecord* log = record.Get()) log->AddBanner(banner->gameObject().name(), shown_.text, copy.transform());
        return;
    }
}

void BannerQueue::Update() {
    const bool covered = Covered();
    if (Platform::CanvasGroup* group = cg.Get()) group->alpha = covered ? 0.f : 1.f;
    if (!current_ && !covered) Next();
}

void BannerQueue::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(cg);
    map.Remap(record);
    map.Remap(current_);
    map.Remap(shown_.banner);
    for (Request& request : waiting_) map.Remap(request.banner);
}

}  // namespace Corvala::Slot
