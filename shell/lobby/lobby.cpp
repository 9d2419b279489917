/*
 * Runs the lobby screen: it fills the balance, level and experience read-outs from the saved
 * progress and passes presses on to the carousel, the shop, the settings or a machine. Awake wires
 * the buttons and Start reads the store and hands the stored unlocks to the carousel; after that
 * Update and the click handlers do the work. Select enters the chosen machine, buys it or opens
 * the shop. The carousel keeps which machine is chosen, the lobby the balance it last read or
 * stored.
 */
#include "shell/lobby/lobby.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/number_text.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "themed/game/shop_reason.h"
#include "themed/save/saved_state.h"
#include "shell/focus/focus_handling.h"
#include "shell/lobby/create_carousel.h"
#include "shell/lobby/leave_question.h"
#include "shell/skins/skin_setup.h"
#include "shell/save/shell_saved_keys.h"
#include "shell/scene_names.h"

namespace {

namespace Save = Corvala::Slot;

// Progress keys are built per save, so a lookup in the store needs the key made for kSaveId.
std::string Key(const Save::SavedKey& key) { return Save::ProgressKey(Save::kSaveId, key); }

}  // namespace

bool Lobby::isTv() { return Platform::Device().IsTelevision(); }

bool Lobby::IsCovered() const { return Platform::Scenes().IsCovered(gameObject()); }

CreateCarousel* Lobby::carousel() const {
    Platform::SceneObject* centre = Carrosel.Get();
    return centre ? centre->GetComponent<CreateCarousel>() : nullptr;
}

void Lobby::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(Carrosel);
    map.Remap(Balance);
    map.Remap(textLevel);
    map.Remap(textExp);
    map.Remap(sliderExp);
    map.Remap(sounds);
    map.Remap(leaveQuestion);
    for (auto* button : {&shopButton, &settingsButton, &leftButton, &rightButton}) map.Remap(*button);
}

void Lobby::Awake() {
    CreateCarousel* c = carousel();
    const std::pair<Platform::Weak<Platform::Button>*, void (Lobby::*)()> presses[] = {
        {&shopButton, &Lobby::Shop},
        {&settingsButton, &Lobby::Settings},
    };
    // The handler gets its own copy of the member pointer, as the loop's binding ends with each
    // pass.
    for (const auto& [button, press] : presses)
        if (*button) connections_.Listen((*button)->onClick, [this, press = press] { (this->*press)(); });
    if (c && c->Play) connections_.Listen(c->Play->onClick, [this] { Select(); });
    if (leftButton)
        connections_.Listen(leftButton->onClick, [this] {
            // Looked up at the press rather than captured in Awake, so a carousel that is gone by
            // then is simply skipped.
            if (CreateCarousel* turning = carousel()) turning->rotateTheCarouselLeft();
        });
    if (rightButton)
        connections_.Listen(rightButton->onClick, [this] {
            if (CreateCarousel* turning = carousel()) turning->rotateTheCarouselRight();
        });
}

void Lobby::OnDestroy() { connections_.DisconnectAll(); }

void Lobby::Start() {
    CreateCarousel* c = carousel();
    ApplyFocusHandling(gameObject(), c ? c->Play.Get() : nullptr);
    Platform::PreferenceStore& store = Platform::Prefs();
    // The switches as the player left them, also on the app's first screen.
    for (const Save::SavedKey* key : {&Save::SavedKeys::Bgm, &Save::SavedKeys::Sfx})
        Save::ApplyStoredMute(Platform::Runtime::Current().mixer, store, *key);
    // The machine's own reading of the record: what it repairs is shown repaired here too.
    Save::Progress progress;
    Save::LoadOrStart(store, progress);
    CurrentBalance = progress.balance;
    if (Balance) Balance->text = Platform::GroupedNumber(CurrentBalance);

    if (c) {
        // Goes over all machines, because CheckforUnlocked settles only the chosen one.
        for (int i = 0; i < c->count(); ++i)
            if (IsUnlocked(store, i))
                if (CarouselMachine* m = c->machine(i)) m->skin.UNLOCKED = true;
        // Whichever of the two starts first, the padlocks and the button show the stored unlocks.
        c->CheckforUnlocked();
    }

    if (textLevel) textLevel->text = Platform::GroupedNumber(progress.lv);
    // As the machine shows it: a level owed at the next round's end reads full.
    const int exp = std::min(progress.exp, progress.expNext);
    // With 130 points of 120 this reads full, 120 of 120, and the slider stands at 1.
    if (textExp) textExp->text = Platform::GroupedNumber(exp) + " / " + Platform::GroupedNumber(progress.expNext);
    // Both sides are cast because whole division would give 0 until the bar is full; 45 of 60
    // gives 0.75. expNext has to be above zero by now.
    if (sliderExp) sliderExp->SetValue(static_cast<float>(exp) / static_cast<float>(progress.expNext));
}

void Lobby::Update() {
    // While a page lies over the lobby, the back and shoulder keys must not ask the question or
    // turn the carousel underneath.
    if (IsCovered()) return;
    const Platform::InputState& in = Platform::Input();
    // The back key in the lobby leaves the app, as on a phone, once the player says so.
    if (in.GetKeyDown(Platform::Key::Escape) || in.GetButtonDown(Platform::PadButton::Back) ||
        in.GetButtonDown(Platform::PadButton::B)) {
        // Without a question page the back key ends the game at once.
        if (LeaveQuestion* question = leaveQuestion.Get())
            question->Ask();
        else
            Platform::Runtime::Current().Quit(0);
    }
    if (CreateCarousel* c = carousel()) {
        if (in.GetButtonDown(Platform::PadButton::LeftShoulder)) c->rotateTheCarouselLeft();
        if (in.GetButtonDown(Platform::PadButton::RightShoulder)) c->rotateTheCarouselRight();
    }
}

void Lobby::Select() {
    // CurrentBalance may be out of date, since the hourly reward is credited to the stored balance
    // without touching this field; the price is compared with a fresh reading.
    Platform::PreferenceStore& store = Platform::Prefs();
    // Read-only or in memory, the store keeps the first run's coins nowhere: the lobby's figure stands.
    if (store.HasKey(Key(Save::SavedKeys::Balance))) CurrentBalance = Save::StoredBalance(store);
    CreateCarousel* c = carousel();
    CarouselMachine* m = c ? c->chosen() : nullptr;
    if (!m) return;
    if (m->skin.UNLOCKED) {
        PlaySound("audioClick");
        // The choice is recorded before the load is asked for, so it is in place whenever the
        // scene changes.
        MACHINE_SELECTED::Select(m->skin, m->gameObject().name());
        lastChosen = c->ChosenObject;
        Platform::Scenes().Load(SceneNames::kMachine);
        return;
    }
    // The exact price is enough: 500 coins buy a machine that costs 500 and leave 0. The reason is
    // left before Shop() loads the page.
    if (CurrentBalance < m->skin.Cost) {
        Corvala::Slot::LeaveShopReason(Corvala::Slot::NotEnoughToUnlock(m->gameObject().name(), m->skin.Cost));
        Shop();
    } else {
        // The coins and the unlock in one commit: a crash between them must not take one without the other.
        const int balance = CurrentBalance - m->skin.Cost;
        const bool kept = store.Transaction([&] {
            Save::StoreBalance(store, balance);
            MarkUnlocked(store, c->ChosenObject);
        });
        // The flag, the balance and the sound follow only a commit that was kept; after a refused
        // one the machine stays locked and the coins stay as they were.
        if (kept) {
            m->skin.UNLOCKED = true;
            CurrentBalance = balance;
            PlaySound("audioPurchase");
        }
        // Buying does not enter the machine. This redraws the button, and the next press takes the
        // unlocked branch above.
        c->CheckforUnlocked();
    }
    // Also reached after a refused purchase or a trip to the shop, as the reading at the top may
    // have changed the figure.
    if (Balance) Balance->text = Platform::GroupedNumber(CurrentBalance);
}

void Lobby::Shop() {
    PlaySound("audioClick");
    // Additive keeps the lobby loaded beneath the shop, with its carousel and choice as they are.
    Platform::Scenes().Load(SceneNames::kCoinShop, Platform::LoadMode::Additive);
}

void Lobby::Settings() {
    PlaySound("audioClick");
    Platform::Scenes().Load(SceneNames::kSettings, Platform::LoadMode::Additive);
}

void Lobby::PlaySound(const char* clip) {
    if (Platform::AudioSource* source = sounds.Get()) source->PlayOneShot(clip);
}
