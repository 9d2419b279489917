#include "shell/hourly/hourly_panel.h"

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/coin_flight.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "platform/ui/view_parts.h"
#include "themed/sounds/tesk_sounds.h"
#include "themed/view/reward_coins.h"
#include "shell/focus/focus_handling.h"
#include "shell/hourly/hourly_free_credits.h"
#include "shell/coin_shop/coin_shop.h"

namespace {

using namespace Platform::ViewParts;

constexpr glm::vec2 kSize{420.f, 170.f};
constexpr float kBreath = 1.05f, kBreathSeconds = 0.9f;
constexpr glm::vec4 kGlow{1.f, 0.85f, 0.35f, 0.f};
constexpr float kReadyGlow = 0.95f, kFocusGlow = 0.6f;
// On the gold plate the words go dark, as pale gold on gold would not read.
constexpr glm::vec4 kOnGold{0.36f, 0.15f, 0.02f, 1.f};

// Makes a ready reward hard to miss: the panel breathes and a glow behind it
// swells, until the reward is taken; a collection rings the coins. While
// waiting, the glow stands still behind the panel as long as it has the focus.
class HourlyPanelLook : public Platform::Component {
public:
    Platform::Weak<hourlyFreeCredits> hourly;
    Platform::Weak<Platform::Button> button;
    Platform::Weak<Platform::Image> glow;
    Platform::Weak<Platform::AudioSource> coins;
    Platform::Weak<Platform::Text> title;
    Platform::Weak<Platform::Text> time;

protected:
    void Awake() override {
        if (!hourly) return;
        connections_.Listen(hourly->onRefreshed, [this] { Follow(); });
        connections_.Listen(hourly->onCollected, [this] {
            if (coins && Platform::Audio().HasClip(coins->clip)) coins->Play();
            FlyCoins();
        });
    }
    void RemapReferences(const Platform::CloneMap& map) override {
        map.Remap(hourly);
        map.Remap(button);
        map.Remap(glow);
        map.Remap(coins);
        map.Remap(title);
        map.Remap(time);
    }
    void Update() override {
        if (!glow || pulsing_) return;
        const bool focused = button && (button->selected || button->hovered);
        if (focused != glow->gameObject().activeSelf()) {
            glow->color.a = kFocusGlow;
            glow->gameObject().SetActive(focused);
        }
    }

private:
    // The reward's coins fly from the panel to the balance read-out, which counts them in as they land.
    void FlyCoins() {
        const shop* payer = hourly && hourly->collect ? hourly->collect->GetComponent<shop>() : nullptr;
        Platform::SceneObject* readout = world().Find("Text Balance");
        Platform::Text* balance = readout ? readout->GetComponent<Platform::Text>() : nullptr;
        Platform::Transform* layer = transform().parent();
        if (!payer || !balance || !layer) return;
        const long long after = payer->Balance();
        const int reward = hourlyFreeCredits::kReward;
        Platform::FlyCoinsToText(world(), *layer, Platform::WorldRect(transform()).center(), *balance, after - reward,
                                 after, Corvala::Slot::RewardCoins(reward));
    }

    void Follow() {
        const bool ready = hourly && hourly->isReady();
        if (ready == pulsing_) return;
        pulsing_ = ready;
        if (title) title->color = ready ? kOnGold : kCaptionGold;
        if (time) time->color = ready ? kOnGold : kGold;
        Platform::TweenManager& tweens = Platform::Runtime::Current().tweens;
        Platform::Transform& panel = transform();
        tweens.KillAll(&panel);
        panel.SetLocalScale(glm::vec3(1.f));
        if (glow) {
            tweens.KillAll(glow.Get());
            glow->color = kGlow;
            glow->gameObject().SetActive(ready);
        }
        if (!ready) return;
        Platform::Scale(panel, kBreath, kBreathSeconds)
            .SetEase(Platform::Ease::InOutSine)
            .SetLoops(-1, Platform::LoopType::Yoyo);
        if (glow)
            Platform::Alpha(*glow, kReadyGlow, kBreathSeconds)
                .SetEase(Platform::Ease::InOutSine)
                .SetLoops(-1, Platform::LoopType::Yoyo);
    }

    Platform::Connections connections_;
    bool pulsing_ = false;
};

}  // namespace

hourlyFreeCredits& BuildHourlyPanel(Platform::World& world, Platform::Transform& parent, glm::vec2 centre,
                                    shop* payer) {
    Platform::World::BuildScope build(world);
    // Behind the panel, so it is drawn first; it takes no clicks.
    Platform::Image& glow = AddImage(Place(world, "Hourly Glow", parent, centre, kSize * glm::vec2(2.f, 2.6f)), "glow");
    glow.raycastTarget = false;
    glow.color = kGlow;
    glow.gameObject().SetActive(false);

    Platform::SceneObject& panel = Place(world, "Button Hourly", parent, centre, kSize);
    Platform::Button& button = *panel.AddComponent<Platform::Button>();
    button.targetGraphic = &AddImage(panel, "hourly_default");
    Platform::Transform& p = panel.transform();
    // The left third holds the plate's clock; the words go on the right.
    Platform::Text& title =
        AddText(Place(world, "Text Hourly Title", p, {270.f, 112.f}, {260.f, 56.f}), "Bebas Neue", 46, kCaptionGold);
    Platform::Text& time =
        AddText(Place(world, "Text Hourly Time", p, {270.f, 58.f}, {260.f, 56.f}), "DejaVu Sans Bold", 34, kGold);

    if (!payer) {
        // Pays only: as a page's controller it would take the focus when the lobby opens.
        payer = world.CreateObject("Hourly Payer", &p).AddComponent<shop>();
        payer->SetEnabled(false);
        // A credit moves the focus there; a touch screen keeps none.
        if (KeepsFocus()) payer->DefaultStartButton = &button;
    }

    hourlyFreeCredits& hourly = *panel.AddComponent<hourlyFreeCredits>();
    hourly.title = &title;
    hourly.timeLeft = &time;
    hourly.collect = &payer->gameObject();
    hourly.DefaultButton = "hourly_default";
    hourly.GoldButton = "hourly_gold";
    hourly.IsButton = true;
    hourly.button = &button;

    Platform::AudioSource& coins = *panel.AddComponent<Platform::AudioSource>();
    coins.clip = Corvala::Slot::TeskSoundName(Corvala::Slot::TeskSound::EarnSmall);
    HourlyPanelLook& look = *panel.AddComponent<HourlyPanelLook>();
    look.hourly = &hourly;
    look.button = &button;
    look.glow = &glow;
    look.coins = &coins;
    look.title = &title;
    look.time = &time;
    return hourly;
}
