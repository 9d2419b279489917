/*
 * Plays a bonus round on a second machine laid over the main one, while an event of the main
 * machine waits for it. The hand-over event reaches Activate, which keeps a pointer to it, shows
 * the overlay and activates the bonus machine. That machine's callbacks then drive the rest: its
 * round is started, its hits are paid through the main game, and the total is shown. Once the
 * total has stood for a while, the overlay is hidden and the kept event is deactivated.
 * BuildBonusRound makes the overlay and wires the component to it.
 */
#include "themed/bonus/tesk_bonus_game.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <fmt/format.h>

#include "platform/core/number_text.h"
#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/data/machine_loader.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/machine/slot_event.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"
#include "themed/game/tesk.h"
#include "themed/popups/banners.h"

namespace Corvala::Slot {

using RavvelFramework::Ravvel;
using RavvelFramework::Util;

void TeskBonusGame::Awake() {
    // The main machine's bonus event hands over here.
    if (tesk)
        connections_.Listen(tesk->onHandOver, [this](RavvelFramework::SlotEvent& handOver) {
            // With no bonus machine the event is ended at once, or the main machine would go on
            // waiting for it.
            if (bonusSlot)
                Activate(handOver);
            else
                handOver.Deactivate();
        });
    // The references are read here to make the connections, so they have to be set before Awake
    // runs.
    if (!bonusSlot) return;
    Ravvel::Callbacks& cb = bonusSlot->callbacks;
    connections_.Listen(cb.onNewSymbolAppear, [this] {
        if (tesk) tesk->assets.Play(TeskSound::SpinBonus);
    });
    connections_.Listen(cb.onActivated, [this] { OnActivated(); });
    connections_.Listen(cb.onProcessHit, [this](RavvelFramework::HitInfo& info) { OnProcessHit(info); });
    connections_.Listen(cb.onRoundComplete, [this] { OnRoundComplete(); });
    connections_.Listen(cb.onDeactivated, [this] { OnDeactivated(); });
    // The bonus reels start by themselves; a press stops them where the mode lets the player.
    if (PlayButton)
        connections_.Listen(PlayButton->onClick, [this] {
            if (bonusSlot) bonusSlot->Play();
        });
}

void TeskBonusGame::OnDestroy() {
    connections_.DisconnectAll();
    // A scene left mid-round lets the main machine's event go with it.
    handOver_ = nullptr;
}

void TeskBonusGame::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(bonusSlot);
    map.Remap(tesk);
    map.Remap(PlayButton);
    map.Remap(SlotsPlayButton);
    map.Remap(totalPlate);
    map.Remap(totalText);
}

// Undoes what the last round left behind: OnRoundComplete shows the total plate and hides the play
// button, and OnDeactivated hides the whole overlay.
void TeskBonusGame::Activate(RavvelFramework::SlotEvent& handOver) {
    ++activations;
    if (!bonusSlot || !tesk) {
        handOver.Deactivate();
        return;
    }
    QueueBanner(tesk->assets.tweens, TeskBanner::Bonus);
    tesk->assets.Play(TeskSound::Bonus);
    // Kept but not owned. It is set before the bonus machine is activated because OnRoundComplete
    // reports the round as played only while it is held.
    handOver_ = &handOver;
    total_ = 0;
    if (totalPlate) totalPlate->SetActive(false);
    if (PlayButton) PlayButton->gameObject().SetActive(true);
    gameObject().SetActive(true);
    bonusSlot->Activate();
    Focus(PlayButton.Get());
}

void TeskBonusGame::OnActivated() {
    Platform::Weak<Ravvel> machine = bonusSlot;
    // The round starts from an event in the machine's queue, not inside the activation callback.
    // The weak handle lets a machine destroyed in the meantime be skipped.
    if (machine)
        machine->AddEvent(Util::Sequence(0.f, [machine] {
            if (machine) machine->StartRound();
        }));
}

// The amount a bonus payout multiplies: what a paid spin of the main machine costs, or 0 while
// that machine is not ready.
int TeskBonusGame::PayBase() const {
    const Ravvel* main = tesk ? tesk->slot.Get() : nullptr;
    if (!main || !main->gameInfo() || !main->lineManager || !main->currentMode()) return 0;
    if (main->currentMode()->costPerLine > 0) return main->gameInfo()->roundCost();
    // A mode that costs nothing, such as free spins, would make every bonus pay 0, so the default
    // mode's cost stands in: 1 a line at a bet of 5 on 20 lines gives 100.
    const std::int64_t cost = static_cast<std::int64_t>(main->modes.defaultMode.costPerLine) * main->gameInfo()->bet *
                              main->lineManager->currentIndex();
    return static_cast<int>(std::clamp<std::int64_t>(cost, 0, INT_MAX));
}

void TeskBonusGame::OnProcessHit(RavvelFramework::HitInfo& info) {
    if (!tesk || !tesk->slot || !tesk->slot->gameInfo()) return;
    // Only the banner needs a symbol; a hit without one is still paid. With a base of 100, a
    // payout of 3 pays 300.
    if (info.hitSymbol)
        QueueBanner(tesk->assets.tweens, TeskBanner::WinSpecial, info.hitSymbol->gameObject().name() + "!", 150);
    // A pay the main ledger can hold: never negative, never wrapped.
    const int amount =
        static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(PayBase()) * info.payout, 0, INT_MAX));
    // This sum is only for the plate; the coins go to the main game hit by hit through
    // AddBonusPay.
    total_ = RavvelFramework::Util::SaturatedAdd(total_, amount);
    tesk->AddBonusPay(amount);
}

void TeskBonusGame::OnRoundComplete() {
    // Its wins are kept with its end; a round cut off before it is played again.
    if (tesk && handOver_) tesk->OnBonusRoundPlayed();
    if (totalPlate) totalPlate->SetActive(true);
    if (PlayButton) PlayButton->gameObject().SetActive(false);
    if (totalText) totalText->text = total_ > 0 ? Platform::GroupedNumber(total_) : "NO WIN";
    if (tesk) tesk->assets.Play(total_ > 0 ? TeskSound::BonusWin : TeskSound::Lose);
    // Comes after the total is on the plate, since the machine's onDeactivated starts the wait
    // that ends with the overlay hidden.
    if (bonusSlot) bonusSlot->Deactivate(false);
    // The bonus play button has just been hidden, so the selection moves off it. BuildBonusRound
    // leaves SlotsPlayButton unset; it has to be assigned elsewhere for the focus to return to the
    // main machine.
    Focus(SlotsPlayButton.Get());
}

void TeskBonusGame::OnDeactivated() {
    // The total stays a moment over the emptied frame, then the main machine goes on.
    Platform::Weak<TeskBonusGame> self = this;
    Util::Tween(kTotalShown, {}, [self] {
        // The component may be destroyed during the wait, so it is looked up again through the
        // weak handle.
        if (!self) return;
        self->gameObject().SetActive(false);
        // The pointer is cleared before the call, so the event is ended once, and a new hand-over
        // set off by that call would not be wiped afterwards.
        if (RavvelFramework::SlotEvent* handOver = std::exchange(self->handOver_, nullptr)) handOver->Deactivate();
    });
}

void TeskBonusGame::Focus(Platform::Button* button) {
    if (auto* events = world().FindComponent<Platform::EventSystem>()) events->SetSelectedGameObject(button);
}

// A machine's own bonus.json, in the same folder as its file, wins over the shipped one. An empty
// path means there is no bonus round.
std::filesystem::path FindBonusMachine(const std::filesystem::path& machineFile,
                                       const std::filesystem::path& shipped) {
    const std::filesystem::path beside = machineFile.parent_path() / "bonus.json";
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(beside, ec)) return beside;
    if (!shipped.empty() && std::filesystem::is_regular_file(shipped, ec)) return shipped;
    Platform::Log::Write(machineFile.string() + ": no bonus machine beside it (" + beside.string() + ")" +
                         (shipped.empty() ? std::string() : " or in the shipped data (" + shipped.string() + ")") +
                         "; the bonus round is off");
    return {};
}

TeskBonusGame* BuildBonusRound(Platform::World& world, Platform::Transform& canvas, Tesk& tesk,
                               const std::filesystem::path& machineFile, glm::vec2 centre) {
    using namespace Platform::ViewParts;
    Platform::SceneObject& overlay =
        Place(world, "Bonus Round", canvas, Platform::CanvasView::kDesign * 0.5f, Platform::CanvasView::kDesign);
    // Takes every click meant for the main machine beneath.
    AddImage(overlay, "bonus_backdrop");
    Platform::Transform& o = overlay.transform();
    RavvelFramework::MachineLoad load = RavvelFramework::MachineLoader::LoadFile(machineFile, world, &o);
    // Errors are logged even when the load yields a machine; only a load without one gives up the
    // overlay and returns null.
    for (const std::string& error : load.errors) Platform::Log::Write(error);
    if (!load) {
        world.Destroy(overlay);
        return nullptr;
    }
    Ravvel& machine = *load.machine;
    // The reels must stay idle until a hand-over calls Activate.
    machine.config.autoActivate = false;
    constexpr float kScale = 1.4f;
    const glm::vec2 window = machine.mainScreen->rectSize() * kScale;
    Platform::Transform& root = machine.transform();
    // Both anchors sit in the overlay's zero corner, so `centre` means the same point for the
    // machine as for the parts placed around it.
    root.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root.SetAnchoredPosition(centre);
    root.SetLocalScale(glm::vec3(kScale));
    // The window shows the visible row only; its backing stays while the machine is away.
    machine.mainScreen->gameObject().AddComponent<Platform::RectMask>();
    Platform::SceneObject& backing = Place(world, "Bonus Window", o, centre, window);
    AddImage(backing, "bonus_reel_back");
    // Taking the machine's own place among the siblings puts the backing behind the reels. The
    // frame below reads the index afresh, as this move can shift it.
    backing.transform().SetSiblingIndex(root.GetSiblingIndex());
    // The frame's art leaves a 608 x 212 window in 720 x 324.
    Platform::SceneObject& frame =
        Place(world, "Bonus Frame", o, centre, window * glm::vec2(720.f / 608.f, 324.f / 212.f));
    AddImage(frame, "bonus_frame");
    frame.transform().SetSiblingIndex(root.GetSiblingIndex());

    // The component sits on the overlay itself, so switching its gameObject() shows or hides the
    // backdrop, reels, button and plate together.
    TeskBonusGame& bonus = *overlay.AddComponent<TeskBonusGame>();
    bonus.bonusSlot = &machine;
    bonus.tesk = &tesk;
    // The offsets clear the frame, which reaches about 0.76 of the window's height from the
    // centre. For a height of 300 that is 229, while the label's lower edge is at 240 and the
    // button's upper edge 255 below the centre.
    AddText(Place(world, "Label Bonus", o, centre + glm::vec2(0.f, window.y * 0.75f + 70.f), {900.f, 110.f}), "Lobster",
            90, kGold, "Bonus Round");
    bonus.PlayButton = &AddButton(world, "Button Bonus Play", o, centre - glm::vec2(0.f, window.y * 0.75f + 80.f),
                                  {280.f, 100.f}, "button", "SPIN", 56);

    Platform::SceneObject& plate = Place(world, "Bonus Total", o, centre, {700.f, 180.f});
    AddImage(plate, "bonus_total_plate");
    AddText(Place(world, "Label Total", plate.transform(), {350.f, 130.f}, {600.f, 50.f}), "Bebas Neue", 44,
            kCaptionGold, "TOTAL WIN");
    bonus.totalText = &AddText(Place(world, "Text Bonus Total", plate.transform(), {350.f, 62.f}, {600.f, 80.f}),
                               "DejaVu Sans Bold", 64, kGold);
    // Stays hidden until OnRoundComplete has a total to show.
    plate.SetActive(false);
    bonus.totalPlate = &plate;
    return &bonus;
}

}  // namespace Corvala::Slot
