/*
 * Announces the machines that a level-up opens. On waking, the component subscribes to the game's
 * level-up channel; a level-up then looks for newly reached machines and queues their message on
 * the slot machine as an event that shows a banner. The subscription is dropped when the component
 * is destroyed.
 */
#include "shell/skins/unlock_announcer.h"

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/store/preference_store.h"
#include "engine/machine/ravvel.h"
#include "engine/util/util.h"
#include "themed/game/tesk.h"
#include "themed/popups/banners.h"
#include "shell/save/shell_saved_keys.h"

std::vector<std::string> MachinesOpenedBy(const std::vector<CatalogueSkin>& machines,
                                          const Platform::PreferenceStore& store, int from, int to) {
    std::vector<std::string> opened;
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const SkinSetup& skin = machines[i].skin;
        // `from` is left out and `to` counts: going from 4 to 5 reaches Level 5 but not Level 4.
        const bool reached = skin.Level > from && skin.Level <= to;
        // The store is asked by position in `machines`, so the list must have the order under
        // which unlocks were saved.
        if (reached && !skin.UNLOCKED && !IsUnlocked(store, static_cast<int>(i))) opened.push_back(machines[i].name);
    }
    return opened;
}

std::string UnlockMessage(const std::vector<std::string>& names) {
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The word "and" goes before the last name: "A and B", but "A, B and C".
        if (i > 0) listed += i + 1 == names.size() ? " and " : ", ";
        listed += names[i];
    }
    return (names.size() == 1 ? "New machine unlocked: " : "New machines unlocked: ") + listed + "!";
}

void UnlockAnnouncer::Awake() {
    if (tesk) connections_.Listen(tesk->onLevelUp, [this](int level) { Announce(level); });
}

void UnlockAnnouncer::OnDestroy() { connections_.DisconnectAll(); }

void UnlockAnnouncer::RemapReferences(const Platform::CloneMap& map) { map.Remap(tesk); }

void UnlockAnnouncer::Announce(int level) {
    if (!tesk || !tesk->slot) return;
    const std::vector<std::string> opened = MachinesOpenedBy(machines, Platform::Prefs(), level - 1, level);
    if (opened.empty()) return;
    // Held weakly, because the event runs later and the game may be gone by then.
    Platform::Weak<Corvala::Slot::Tesk> game = tesk;
    const std::string message = UnlockMessage(opened);
    Platform::Log::Info(message);
    tesk->slot->AddEvent(RavvelFramework::Util::Sequence(kTime, [game, message] {
        if (!game) return;
        if (Corvala::Slot::TweenSprite* banner = game->assets.tweens.banner(Corvala::Slot::TeskBanner::Announce))
            Corvala::Slot::ShowBanner(*banner, message, kTextSize);
    }));
}
