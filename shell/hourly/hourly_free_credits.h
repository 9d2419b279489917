#pragma once

#include <ctime>
#include <string>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
class SceneObject;
class Text;
}  // namespace Platform

// Where the hourly timer stands some time after the last collection.
struct HourlyTimer {
    bool ready = false;
    // What the waiting text counts down: 60 less the whole minutes gone, 0 … 60.
    int minutesLeft = 60;
    bool operator==(const HourlyTimer&) const = default;
};
// Ready once a whole hour has gone, however many more; a negative time (a
// stamp ahead of the clock) counts as none gone.
HourlyTimer HourlyTimerAfter(long long elapsedSeconds);

// The lobby's free coins: 100 once an hour, on the player's local clock. The
// time of the last collection is the store's "PlayDate"; missed hours do not
// add up. The display (a gold or a plain picture, and the two texts where
// they exist) is refreshed on the first frame and then every `updateTime`
// seconds of game clock, and at once after a collection.
class hourlyFreeCredits : public Platform::Component {
public:
    static constexpr int kReward = 100;
    static constexpr int kWaitSeconds = 3600;

    // "COLLECT IN" or "COLLECT".
    Platform::Weak<Platform::Text> title;
    // "45 Minutes" or "100 Coins".
    Platform::Weak<Platform::Text> timeLeft;
    // Carries the `shop` that pays the reward.
    Platform::Weak<Platform::SceneObject> collect;
    // Selects when pressed; wired on waking.
    Platform::Weak<Platform::Button> button;
    std::string GoldButton;
    std::string DefaultButton;
    // The image on this component's own object shows readiness by its picture.
    bool IsButton = false;
    int updateTime = 30;

    // The collect button's handler: pays when ready and restarts the hour;
    // otherwise only brings the display up to date. Logs the stamp and now
    // ("LastDay: ...", "CurrDay: ...") either way.
    void Select();

    // As of the last refresh.
    bool isReady() const { return ready_; }
    // After every refresh of the display.
    Platform::Channel<> onRefreshed;
    // After a reward was paid.
    Platform::Channel<> onCollected;

protected:
    void Awake() override;
    // First launch: a stamp an hour old, so the first reward is ready at once.
    void Start() override;
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void OnDestroy() override;

private:
    // The stored stamp; one that is missing, damaged or ahead of `now` is
    // replaced by `now` (written back, with a log line for the last two).
    std::time_t ReadStamp(std::time_t now) const;
    void Refresh();
    // Shows `timer` and schedules the next refresh.
    void Show(const HourlyTimer& timer);

    // Game clock, whole seconds, of the next refresh.
    int nextUpdate = 0;
    bool ready_ = false;
    Platform::Connections connections_;
};
