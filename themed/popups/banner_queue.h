#pragma once

#include <deque>
#include <string>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class CanvasGroup;
}

namespace Corvala::Slot {

class PopupRecord;
class TweenSprite;

// The machine's banners, one at a time: a banner asked for while another
// shows waits until that one has gone, and the same caption asked for again
// while it shows or waits is one banner (a hit's cells each ask for theirs).
// While an overlay covers the machine the popups are hidden and the next
// banner waits for it to close.
class BannerQueue : public Platform::Component {
public:
    // The popups' own group, hidden while the machine is covered.
    Platform::Weak<Platform::CanvasGroup> cg;
    Platform::Weak<PopupRecord> record;

    // Plays a copy of `banner` with `text` at `size` (none: the template's
    // caption; 0: its own size) once nothing else shows.
    void Show(TweenSprite& banner, const std::string& text = {}, int size = 0);
    bool showing() const { return static_cast<bool>(current_); }
    std::size_t waiting() const { return waiting_.size(); }

protected:
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    struct Request {
        Platform::Weak<TweenSprite> banner;
        std::string text;
        int size = 0;
        bool Same(const TweenSprite* b, const std::string& t) const { return banner.Get() == b && text == t; }
    };
    bool Covered() const;
    void Next();

    std::deque<Request> waiting_;
    Platform::Weak<TweenSprite> current_;
    Request shown_;
};

}  // namespace Corvala::Slot
