#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/lifetime.h"
#include "platform/scene/ui_rect.h"
#include "themed/popups/banner_queue.h"
#include "themed/popups/popup_effects.h"
#include "themed/popups/popup_record.h"
#include "themed/popups/tween_sprite.h"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

// The banner templates of the Tesk machine, one per popup slot of its assets.
enum class TeskBanner {
    Intro1,      // first line of the machine's intro
    Intro2,      // second line, a moment later
    Win,         // "N-IN-A-ROW!" for wins of 4 or more
    WinSpecial,  // "Level Up!", "Free Spin!", "BONUS!", a bonus symbol's name
    Bonus,       // the bonus round starts
    Announce,    // free spins begin and end
    Count
};

inline constexpr std::size_t kTeskBannerCount = static_cast<std::size_t>(TeskBanner::Count);

// How one banner looks and moves: a backing picture under a caption, placed
// at `centre` on the 1920 x 1080 canvas, played through `steps`.
struct BannerLook {
    TeskBanner banner;
    const char* name;
    const char* caption;
    const char* font;
    int fontSize;
    glm::vec4 color;
    const char* backing;
    glm::vec2 backingSize;
    glm::vec2 centre;
    float delay;
    std::vector<TSTween> steps;
};

// Every banner, in the order of TeskBanner.
const std::vector<BannerLook>& TeskBannerLooks();

// The popup templates, made inactive under one holder on the canvas.
struct TeskPopups {
    std::array<Platform::Weak<TweenSprite>, kTeskBannerCount> banners{};
    Platform::Weak<TeskEffectMoney> effectMoney;
    Platform::Weak<TeskEffectBalloon> effectBalloon;
    // The small plate that shows a line's amount at its badge.
    Platform::Weak<TeskEffectMoney> effectLineAmount;
    Platform::Weak<BannerQueue> queue;
    Platform::Weak<PopupRecord> record;

    // Null when the template is gone.
    TweenSprite* banner(TeskBanner b) const { return banners[static_cast<std::size_t>(b)].Get(); }
    TweenSprite& operator[](TeskBanner b) const { return *banner(b); }
};

TeskPopups BuildTeskPopups(Platform::World& world, Platform::Transform& canvas);

// Plays a copy of the banner, with `text` at `size` (0: the template's own
// size) when text is given, and returns the copy.
TweenSprite& ShowBanner(TweenSprite& banner, const std::string& text = {}, int size = 0);

// Plays the banner once every banner asked for before has gone (BannerQueue);
// at once where the popups have no queue.
void QueueBanner(const TeskPopups& popups, TeskBanner b, const std::string& text = {}, int size = 0);

// A money popup for `amount` under `parent`, its hint "c in a row!" when the
// balance change came from a hit of `chains`, and none when chains is 0.
// It stands in the lane under the reels, clear of the money popups still
// rising there (those of the record beside the template).
TeskEffectMoney& ShowMoney(const TeskEffectMoney& effect, Platform::Transform& parent, int amount, int chains = 0);
// The same with any hint, recorded as `kind` ("money", "total").
TeskEffectMoney& ShowMoneyPopup(const TeskEffectMoney& effect, Platform::Transform& parent, int amount,
                                const std::string& hint, const std::string& kind);
// Where a line's badges stand, in canvas units, and what its amount must not cover.
struct LineBadges {
    Platform::UIRect near;                // beside the first reel
    std::optional<Platform::UIRect> far;  // beside the last reel
    std::vector<Platform::UIRect> keepClear;
};

// A line's amount beside its badge, on the side away from the reels, shown for `seconds`.
TeskEffectMoney& ShowLineAmount(const TeskEffectMoney& effect, Platform::Transform& parent, int amount,
                                const LineBadges& badges, float seconds);

}  // namespace Corvala::Slot
