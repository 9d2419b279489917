#include "app/run_report.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/scene/scene_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/tween/motion.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/data/json_writer.h"
#include "engine/machine/machine_report.h"
#include "engine/machine/ravvel.h"
#include "engine/panel/base_slot_game_ui.h"
#include "themed/autoplay/autoplay.h"
#include "themed/big_win/big_win.h"
#include "themed/game/tesk.h"
#include "themed/save/play_figures.h"
#include "themed/save/round_history.h"
#include "themed/popups/popup_record.h"
#include "themed/save/saved_state.h"
#include "shell/lobby/create_carousel.h"
#include "shell/lobby/lobby.h"
#include "shell/lobby/lobby_controls.h"
#include "shell/save/shell_saved_keys.h"

namespace Corvala::Slot {

namespace {

// What the store holds of the player: progress, unlocked machines, the hourly stamp and the switches.
nlohmann::ordered_json DescribeSaved(const Platform::PreferenceStore& store) {
    nlohmann::ordered_json saved;
    for (const SavedKey* key : {&SavedKeys::Balance, &SavedKeys::Level, &SavedKeys::Exp, &SavedKeys::ExpNext}) {
        const std::string name = ProgressKey(kSaveId, *key);
        saved[std::string(key->name.substr(1))] =
            store.HasKey(name) ? nlohmann::ordered_json(store.GetInt(name)) : nlohmann::ordered_json();
    }
    saved["unlocked"] = ::UnlockedMachines(store);
    // Each machine's owed rounds, by machine name.
    nlohmann::ordered_json owed = nlohmann::ordered_json::object();
    const std::string prefix = ProgressKey(kSaveId, SavedKeys::Owed);
    for (const std::string& key : store.KeysStartingWith(prefix)) {
        const OwedRounds rounds = StoredOwed(store, key.substr(prefix.size()));
        owed[key.substr(prefix.size())] = {{"freeSpins", rounds.freeSpins}, {"bonuses", rounds.bonuses},
                                           {"bonusRounds", rounds.bonusRounds}, {"bet", rounds.bet},
                                           {"lines", rounds.lines}};
    }
    saved["owed"] = std::move(owed);
    // Each machine's last rounds, oldest first, and the player's figures.
    nlohmann::ordered_json history = nlohmann::ordered_json::object();
    const std::string historyPrefix = HistoryKey("");
    for (const std::string& key : store.KeysStartingWith(historyPrefix)) {
        nlohmann::ordered_json rounds = nlohmann::ordered_json::array();
        for (const RoundRecord& round : StoredHistory(store, key.substr(historyPrefix.size())))
            rounds.push_back(RoundJson(round));
        history[key.substr(historyPrefix.size())] = std::move(rounds);
    }
    saved["history"] = std::move(history);
    for (const auto& [name, key] : {std::pair{"session", SessionKey()}, std::pair{"totals", TotalsKey()}}) {
        const PlayFigures f = StoredFigures(store, key);
        saved[name] = {{"spins", f.spins}, {"staked", f.staked}, {"won", f.won}, {"largest", f.largest},
                       {"seconds", f.seconds}};
    }
    for (const SavedKey* key : {&ShellKeys::PlayDate, &SavedKeys::Bgm, &SavedKeys::Sfx, &SavedKeys::Turbo, &SavedKeys::Autoplay, &SavedKeys::ReduceMotion}) {
        const std::string name(key->name);
        saved[name] = store.HasKey(name) ? nlohmann::ordered_json(store.GetString(name)) : nlohmann::ordered_json();
    }
    return saved;
}

// Whether autoplay runs, the paid spins it has left, why it last stopped and its settings.
nlohmann::ordered_json DescribeAutoplay(const Autoplay& autoplay) {
    const AutoplayRules& rules = autoplay.rules();
    const AutoplaySettings& s = autoplay.settings;
    return {{"running", rules.running()},
            {"remaining", rules.remaining()},
            {"stopReason", std::string(Describe(rules.lastStop()).name)},
            {"spins", s.spins},
            {"stopOnAnyWin", s.stopOnAnyWin},
            {"stopOnWinTimes", s.stopOnWinTimes},
            {"stopOnFeature", s.stopOnFeature},
            {"lossLimit", s.lossLimit},
            {"winLimit", s.winLimit}};
}

// The big-win show: what it is doing, the tier's word it shows (or showed
// last), whether a press landed its count, and the count against the total.
nlohmann::ordered_json DescribeBigWin(const BigWin& show) {
    return {{"state", BigWin::StateName(show.state())},
            {"tier", show.tier() ? nlohmann::ordered_json(show.tier()->word) : nlohmann::ordered_json()},
            {"skipped", show.skipped()},
            {"counted", show.counted()},
            {"total", show.total()},
            {"shows", show.shows()}};
}

// Whole canvas units, rounded outwards: x, y (the lower left corner), width, height.
nlohmann::ordered_json Rect(const Platform::UIRect& r) {
    const int x = static_cast<int>(std::floor(r.min.x)), y = static_cast<int>(std::floor(r.min.y));
    return nlohmann::ordered_json::array(
        {x, y, static_cast<int>(std::ceil(r.max.x)) - x, static_cast<int>(std::ceil(r.max.y)) - y});
}

// The machine's popups, banners and winning cells, with the frames they showed on.
void DescribePopups(const PopupRecord& record, nlohmann::ordered_json& report) {
    const auto shown = [](const std::deque<PopupRecord::Shown>& entries) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const PopupRecord::Shown& e : entries)
            list.push_back({{"kind", e.kind},
                            {"text", e.text},
                            {"rect", Rect(e.rect)},
                            {"start", e.start},
                            {"end", e.end ? nlohmann::ordered_json(*e.end) : nlohmann::ordered_json()}});
        return list;
    };
    report["popups"] = shown(record.popups);
    report["banners"] = shown(record.banners);
    nlohmann::ordered_json wins = nlohmann::ordered_json::array();
    for (const PopupRecord::Win& win : record.wins) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const Platform::UIRect& cell : win.cells) cells.push_back(Rect(cell));
        wins.push_back({{"text", win.text}, {"frame", win.frame}, {"cells", std::move(cells)}});
    }
    report["wins"] = std::move(wins);
}

}  // namespace

nlohmann::ordered_json DescribeRun(Platform::World& world) {
    nlohmann::ordered_json report;
    // Asking a world without scenes for its active one would make one.
    report["scene"] =
        world.sceneCount() > 0 ? nlohmann::ordered_json(world.activeScene().name()) : nlohmann::ordered_json();
    // The control that Enter or the pad's A would press.
    const auto* events = world.FindComponent<Platform::EventSystem>();
    const Platform::Selectable* focused = events ? events->currentSelected() : nullptr;
    report["focus"] = focused ? nlohmann::ordered_json(focused->gameObject().name()) : nlohmann::ordered_json();
    // The comfort switch the running game follows (the store's is under "saved").
    report["reduceMotion"] = Platform::Motion().reduced;
    report["machines"] = nlohmann::ordered_json::array();
    // The bet index is the panel's: a machine without one has none.
    const auto panels = world.FindComponents<RavvelFramework::BaseSlotGameUI>();
    const auto games = world.FindComponents<Tesk>();
    for (const RavvelFramework::Ravvel* machine : world.FindComponents<RavvelFramework::Ravvel>()) {
        if (!machine->IsActiveAndEnabled()) continue;
        std::optional<int> betIndex;
        for (const RavvelFramework::BaseSlotGameUI* panel : panels)
            if (panel->slot.Get() == machine) betIndex = panel->betIndex();
        const Tesk* keeper = nullptr;
        for (const Tesk* game : games)
            if (game->slot.Get() == machine && game->keepsProgress) keeper = game;
        nlohmann::ordered_json entry = RavvelFramework::DescribeMachine(*machine, betIndex);
        // The player's level record, where the machine keeps one.
        if (keeper) {
            entry["level"] = keeper->data.lv;
            entry["exp"] = keeper->data.exp;
            entry["expNext"] = keeper->data.expNext;
            entry["bonusRounds"] = keeper->bonusRoundsOwed();
        }
        for (const Autoplay* autoplay : world.FindComponents<Autoplay>())
            if (autoplay->tesk && autoplay->tesk->slot.Get() == machine) entry["autoplay"] = DescribeAutoplay(*autoplay);
        for (const BigWin* show : world.FindComponents<BigWin>())
            if (show->slot.Get() == machine) entry["bigWin"] = DescribeBigWin(*show);
        report["machines"].push_back(std::move(entry));
    }
    // The lobby: what it shows of the player and the machine in front.
    if (const Lobby* lobby = world.FindComponent<Lobby>()) {
        nlohmann::ordered_json entry;
        const auto shown = [](const Platform::Weak<Platform::Text>& text) {
            return text ? nlohmann::ordered_json(text->text) : nlohmann::ordered_json();
        };
        entry["balance"] = shown(lobby->Balance);
        entry["level"] = shown(lobby->textLevel);
        entry["exp"] = shown(lobby->textExp);
        const CreateCarousel* carousel = lobby->carousel();
        const CarouselView* view = world.FindComponent<CarouselView>();
        const CarouselMachine* front = carousel ? carousel->chosen() : nullptr;
        entry["machines"] = carousel ? carousel->count() : 0;
        if (front) {
            entry["front"] = {{"index", carousel->ChosenObject},
                              {"name", front->gameObject().name()},
                              {"unlocked", front->skin.UNLOCKED},
                              {"cost", front->skin.Cost},
                              {"level", front->skin.Level},
                              {"owed", view ? shown(view->owedCaption) : nlohmann::ordered_json()}};
        } else {
            entry["front"] = nullptr;
        }
        report["lobby"] = std::move(entry);
    }
    report["saved"] = DescribeSaved(Platform::Prefs());
    report["texts"] = nlohmann::ordered_json::array();
    for (const Platform::Text* text : world.FindComponents<Platform::Text>())
        if (text->IsActiveAndEnabled() && !text->gameObject().name().empty())
            report["texts"].push_back({{"name", text->gameObject().name()}, {"text", text->text}});
    return report;
}

bool WriteRunReport(Platform::World& world, const std::filesystem::path& file, std::string& error,
                    const nlohmann::ordered_json& steps) {
    nlohmann::ordered_json report = DescribeRun(world);
    // The frame the run ended on: earlier than --frames when the game quit.
    report["frame"] = Platform::Time().frameCount();
    // The whole run's popups, once at the end: the steps' snapshots leave them out.
    if (const PopupRecord* record = world.FindComponent<PopupRecord>()) DescribePopups(*record, report);
    if (!steps.empty()) report["steps"] = steps;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Platform::WriteJson(report) << '\n';
    out.close();
    if (!out) {
        error = file.string() + ": cannot write the run report";
        return false;
    }
    return true;
}

}  // namespace Corvala::Slot
