#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/ui_rect.h"

namespace Corvala::Slot {

class PopupRecord;
class TeskEffectMoney;

// The lane under the reels, by the balance, where the money popups rise: a
// popup stands at the nearest place where it meets none still rising there,
// under the reels for its whole rise. A popup that finds the lane full (ten
// hits paid at once) waits, hidden, for a place to clear.
class MoneyLane : public Platform::Component {
public:
    static constexpr float kLeft = 20.f, kRight = 1500.f, kTop = 285.f, kGap = 8.f;
    static constexpr float kRise = 100.f, kTime = 3.f;

    Platform::Weak<PopupRecord> record;

    // Plays `money` (filled, at its landing place) now or once there is room;
    // the record lists it as `kind` with `text` from then.
    void Show(TeskEffectMoney& money, std::string kind, std::string text);
    std::size_t waiting() const { return waiting_.size(); }

    // Everything a popup covers over its rise.
    static Platform::UIRect Envelope(const TeskEffectMoney& money);

protected:
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    struct Waiting {
        Platform::Weak<TeskEffectMoney> money;
        std::string kind, text;
    };
    bool TryStart(TeskEffectMoney& money, const std::string& kind, const std::string& text);
    std::vector<Platform::UIRect> Taken() const;

    std::deque<Waiting> waiting_;
};

}  // namespace Corvala::Slot
