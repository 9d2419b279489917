#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/ui_rect.h"

namespace Platform {
class SceneObject;
class Transform;
}  // namespace Platform

namespace Corvala::Slot {

// What the machine's popups and banners showed, where and for how long, and
// the cells each win lit: the run report lists it, and the tests check from
// it that nothing covered what it announced. Only the latest entries are kept.
class PopupRecord : public Platform::Component {
public:
    static constexpr std::size_t kKept = 200;

    struct Shown {
        std::string kind;  // "money", "line", "total", or the banner's object name
        std::string text;
        // Every place the shown part took while it lived, in canvas units.
        Platform::UIRect rect;
        std::int64_t start = 0;
        std::optional<std::int64_t> end;  // none while it shows
        Platform::Weak<Platform::SceneObject> part;
    };
    struct Win {
        std::string text;
        std::int64_t frame = 0;
        std::vector<Platform::UIRect> cells;
    };

    std::deque<Shown> popups;
    std::deque<Shown> banners;
    std::deque<Win> wins;

    // Follows `part` (the rect that shows) from now until it goes; `covers`
    // is where it will be seen as far as that is known now.
    void AddPopup(std::string kind, std::string text, Platform::Transform& part, const Platform::UIRect& covers);
    void AddBanner(std::string kind, std::string text, Platform::Transform& part);
    void AddWin(std::string text, std::vector<Platform::UIRect> cells);
    // Popups still on show, banners and money alike.
    std::vector<Platform::UIRect> LiveRects(const std::string& kind) const;

protected:
    void LateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static void Follow(std::deque<Shown>& shown);
};

// Two rects that share more than a line.
bool Overlap(const Platform::UIRect& a, const Platform::UIRect& b);

}  // namespace Corvala::Slot
