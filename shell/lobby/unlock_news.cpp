#include "shell/lobby/unlock_news.h"

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text.h"
#include "themed/save/saved_state.h"
#include "shell/save/shell_saved_keys.h"
#include "shell/skins/unlock_announcer.h"

void UnlockNews::Awake() {
    Platform::PreferenceStore& store = Platform::Prefs();
    const Platform::SavedKey& told = ShellKeys::UnlockNewsLevel;
    const int toldUpTo = store.GetInt(told.name, told.intDefault);
    const int level = Corvala::Slot::StoredProgress(store).lv;
    // Before the carousel starts, which unlocks the machine in front by itself.
    const std::vector<std::string> opened = MachinesOpenedBy(machines, store, toldUpTo, level);
    const bool news = !opened.empty();
    if (plate) plate->SetActive(news);
    // Only news is written: a lobby with nothing to tell leaves the store as it was.
    if (!news) return;
    store.SetInt(told.name, level);
    const std::string message = UnlockMessage(opened);
    Platform::Log::Info(message);
    if (line) line->text = message;
}

void UnlockNews::Update() {
    if (!plate || !plate->activeSelf()) return;
    shownFor_ += Platform::Time().deltaTime();
    if (shownFor_ >= kShowTime) plate->SetActive(false);
}

void UnlockNews::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(line);
    map.Remap(plate);
}
