#include "themed/big_win/big_win.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/core/number_text.h"
#include "platform/particles/particle_graphic.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/motion.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "platform/ui/view_parts.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "themed/game/tesk.h"

namespace Corvala::Slot {

namespace {

// Coins a new tier throws up at once, on top of the steady shower.
constexpr int kTierBurst = 50;

// A fountain from the bottom of the screen whose coins reach the top and rain back down.
Platform::ParticleSettings CoinShower() {
    Platform::ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 40.f;
    s.maxParticles = 400;
    s.direction = 90.f;
    s.spread = 64.f;
    s.radius = 60.f;
    s.startLifetime = {2.2f, 2.8f};
    s.startSpeed = {1150.f, 1750.f};
    s.startSize = {48.f, 84.f};
    s.startRotation = {-40.f, 40.f};
    s.rotationSpeed = {-420.f, 420.f};
    s.gravity = {0.f, -1450.f};
    s.colorOverLifeStart = {1.f, 1.f, 1.f, 1.f};
    s.colorOverLifeEnd = {1.f, 1.f, 1.f, 0.3f};
    return s;
}

// The machine waits in this event while the show runs: it begins once the
// round's playback is over (a press may cut that short) and ends with the show.
class BigWinEvent : public RavvelFramework::SlotEvent {
public:
    BigWinEvent(Platform::Weak<BigWin> show, int total, int stake) : show_(show), total_(total), stake_(stake) {}

    void Activate() override { Update(); }
    void Update() override {
        if (isDeactivated) return;
        BigWin* show = show_.Get();
        if (!show) {
            Deactivate();
            return;
        }
        if (!begun_) {
            if (const RavvelFramework::Ravvel* machine = show->slot.Get(); machine && machine->isPlayingBack()) return;
            begun_ = true;
            if (!show->Begin(total_, stake_)) {
                Deactivate();
                return;
            }
        }
        if (show->state() == BigWin::State::Off) Deactivate();
    }
    // A press that cuts the playback short leaves the show to begin.
    void Press() override {
        if (!begun_) return;
        if (BigWin* show = show_.Get()) show->Press();
    }

private:
    Platform::Weak<BigWin> show_;
    int total_;
    int stake_;
    bool begun_ = false;
};

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

const char* BigWin::StateName(State state) {
    switch (state) {
        case State::Counting:
            return "Counting";
        case State::Holding:
            return "Holding";
        case State::Off:
            break;
    }
    return "Off";
}

void BigWin::Awake() {
    if (!slot) return;
    RavvelFramework::Ravvel::Callbacks& cb = slot->callbacks;
    connections_.Listen(cb.onRoundStart, [this] { roundWin_ = 0; });
    connections_.Listen(cb.onAddBalance, [this](const RavvelFramework::BalanceInfo& info) {
        if (info.hitInfo && info.amount > 0) roundWin_ += info.amount;
    });
    connections_.Listen(cb.onRoundComplete, [this] { OnRoundComplete(); });
}

void BigWin::OnDestroy() { connections_.DisconnectAll(); }

void BigWin::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(slot);
    map.Remap(tesk);
    map.Remap(screen);
    map.Remap(fade);
    map.Remap(word);
    map.Remap(count);
    map.Remap(coins);
}

// The stake is what a paid spin costs at this bet and these lines: a free
// spin, which costs nothing, is measured as the spin it stands for.
void BigWin::OnRoundComplete() {
    if (!slot || !slot->gameInfo() || !slot->lineManager) return;
    const std::int64_t stake = static_cast<std::int64_t>(slot->modes.defaultMode.costPerLine) *
                               slot->gameInfo()->bet * slot->lineManager->currentIndex();
    if (!BigWinTierOf(roundWin_, stake)) return;
    slot->AddEvent(std::make_shared<BigWinEvent>(Platform::Weak<BigWin>(this), ClampToInt(roundWin_),
                                                 ClampToInt(stake)));
}

bool BigWin::Begin(int total, int stake) {
    const BigWinTier* reached = BigWinTierOf(total, stake);
    if (!reached) return false;
    total_ = total;
    stake_ = stake;
    roundTier_ = reached;
    shownTier_ = nullptr;
    skipped_ = false;
    elapsed_ = 0.f;
    countTime_ = Platform::Motion().CountTime(reached->countSeconds);
    state_ = State::Counting;
    ++shows_;
    if (screen) {
        // Over the round's popups, which are made on the same canvas as they float up.
        screen->transform().SetAsLastSibling();
        screen->SetActive(true);
    }
    if (fade) {
        Platform::Runtime::Current().tweens.KillAll(fade.Get());
        fade->alpha = 0.f;
        Platform::Alpha(*fade, 1.f, kFadeTime);
    }
    if (coins) coins->Play();
    if (tesk) tesk->assets.Play(TeskSound::BigWin);
    ShowCount(0);
    return true;
}

void BigWin::Update() {
    if (state_ == State::Off) return;
    elapsed_ += Platform::Time().deltaTime();
    if (state_ == State::Counting) {
        const float t = countTime_ > 0.f ? std::min(1.f, elapsed_ / countTime_) : 1.f;
        ShowCount(static_cast<int>(static_cast<double>(total_) * t));
        if (t >= 1.f) Land();
        return;
    }
    if (elapsed_ >= kHoldTime) End();
}

// Below the first tier the first tier's word shows: the show only begins for a win that reaches it.
void BigWin::ShowCount(int value) {
    counted_ = value;
    if (count) count->text = Platform::GroupedNumber(value);
    const BigWinTier* passed = BigWinTierOf(value, stake_);
    if (!passed) passed = &BigWinTiers().front();
    if (passed == shownTier_) return;
    const bool first = shownTier_ == nullptr;
    shownTier_ = passed;
    if (word) {
        word->text = passed->word;
        word->color = passed->color;
        if (!first) {
            Platform::Transform& t = word->transform();
            Platform::Runtime::Current().tweens.KillAll(&t);
            t.SetLocalScale(glm::vec3(1.f));
            Platform::PunchScale(t, {0.35f, 0.35f, 0.f}, 0.5f, 6);
        }
    }
    if (!first && coins) coins->Emit(kTierBurst);
}

void BigWin::Land() {
    state_ = State::Holding;
    elapsed_ = 0.f;
    ShowCount(total_);
    if (tesk) tesk->assets.Play(TeskSound::EarnBig);
}

void BigWin::Press() {
    if (state_ == State::Counting) {
        skipped_ = true;
        Land();
    } else if (state_ == State::Holding) {
        End();
    }
}

void BigWin::End() {
    if (state_ == State::Off) return;
    state_ = State::Off;
    if (coins) coins->Stop();
    if (!fade) {
        if (screen) screen->SetActive(false);
        return;
    }
    Platform::Weak<Platform::SceneObject> shown = screen;
    Platform::Runtime::Current().tweens.KillAll(fade.Get());
    Platform::Alpha(*fade, 0.f, kFadeTime).OnComplete([shown] {
        if (shown) shown->SetActive(false);
    });
}

void BuildBigWinScreen(Platform::World& world, Platform::Transform& canvas, BigWin& show) {
    using namespace Platform::ViewParts;
    const glm::vec2 middle = Platform::CanvasView::kDesign * 0.5f;
    Platform::SceneObject& screen = Place(world, "Big Win", canvas, middle, Platform::CanvasView::kDesign);
    // Takes the clicks meant for the panel beneath: a click is a press of the show.
    AddImage(screen, "page_dim");
    show.screen = &screen;
    show.fade = screen.AddComponent<Platform::CanvasGroup>();
    Platform::Transform& s = screen.transform();
    // The coins fly behind the word and the count, which stay readable.
    Platform::SceneObject& shower = Place(world, "Big Win Coins", s, {middle.x, -60.f}, {0.f, 0.f});
    Platform::ParticleSystem& coins = *shower.AddComponent<Platform::ParticleSystem>();
    coins.settings = CoinShower();
    shower.AddComponent<Platform::ParticleGraphic>()->sprite = "coin_particle";
    show.coins = &coins;
    AddImage(Place(world, "Big Win Burst", s, {middle.x, 650.f}, {1400.f, 650.f}), "banner_burst");
    const BigWinTier& first = BigWinTiers().front();
    show.word = &AddText(Place(world, "Text Big Win", s, {middle.x, 655.f}, {1000.f, 220.f}), "Bebas Neue Bold", 190,
                         first.color, first.word);
    AddImage(Place(world, "Big Win Plate", s, {middle.x, 330.f}, {860.f, 170.f}), "panel");
    show.count = &AddText(Place(world, "Text Big Win Count", s, {middle.x, 330.f}, {840.f, 150.f}),
                          "DejaVu Sans Bold", 110, kGold, "0");
    screen.SetActive(false);
}

}  // namespace Corvala::Slot
