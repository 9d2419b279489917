/*
 * Builds one record per round from the machine's callbacks: the state change opens it, the balance
 * change gives its stake, paid hits add wins, and the round's completion reads the grid and the
 * final balance, then files it in the history and the figures. The open record in playing_ is the
 * gate: stakes, hits and completions that find none are ignored. What changed is counted in
 * changes_, and keptChanges_ catches up only through Kept, so rounds of a refused commit are
 * written again by the next Store.
 */
#include "themed/game/round_recorder.h"

#include <algorithm>
#include <ctime>

#include "platform/runtime/runtime.h"
#include "platform/store/preference_store.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"

namespace Corvala::Slot {

namespace {

// Time played is written at most this often when nothing else changed.
constexpr double kTimeStep = 1.0;

// The stamp takes 19 characters and its end, well within 32. strftime returns 0 when the text does
// not fit and leaves the buffer undefined, hence the fixed date.
std::string LocalStamp(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : "1970-01-01 00:00:00";
}

double Now() { return Platform::Runtime::HasCurrent() ? Platform::Time().realtimeSinceStartup() : 0.0; }

// The payline's number as its badge shows it; 0 for a scatter.
int LineNumber(const RavvelFramework::Ravvel& machine, const RavvelFramework::HitInfo& info) {
    if (!info.line || !machine.lineManager) return 0;
    const auto& lines = machine.lineManager->lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == info.line) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

void RoundRecorder::Attach(RavvelFramework::Ravvel& machine) {
    machine_ = &machine;
    RavvelFramework::Ravvel::Callbacks& cb = machine.callbacks;
    // The state turns to SpinStarting just before the stake is taken.
    connections_.Listen(cb.onSlotStateChange, [this] {
        if (machine_ && machine_->state() == RavvelFramework::Ravvel::State::SpinStarting) Begin();
    });
    // The first change without a hit after that is the stake (none for a free spin: 0).
    connections_.Listen(cb.onAddBalance, [this](const RavvelFramework::BalanceInfo& info) {
        // Later changes without a hit, such as a reward, must not replace the stake. An amount of
        // -50 gives a stake of 50; a positive one gives 0.
        if (!playing_ || stakeTaken_ || info.hitInfo) return;
        stakeTaken_ = true;
        playing_->stake = std::max(0, -info.amount);
    });
    connections_.Listen(cb.onHitPaid, [this](RavvelFramework::HitInfo& info) { Paid(info); });
    connections_.Listen(cb.onRoundComplete, [this] { End(); });
    accountedAt_ = Now();
}

void RoundRecorder::Load(const Platform::PreferenceStore& store, std::string_view machine, std::string_view id) {
    rounds_ = StoredHistory(store, machine, id);
    session_ = StoredFigures(store, SessionKey(id));
    totals_ = StoredFigures(store, TotalsKey(id));
    // Time before the figures were read is not counted as played.
    accountedAt_ = Now();
    loaded_ = true;
}

void RoundRecorder::Begin() {
    const RavvelFramework::GameInfo* ledger = machine_->gameInfo();
    if (!ledger) return;
    // Replaces a record still open from a round that never completed, so that round's wins cannot
    // mix with this one's.
    RoundRecord& round = playing_.emplace();
    round.time = LocalStamp(Platform::LocalTime().Now());
    round.mode = std::string(machine_->modes.NameOf(machine_->currentMode()));
    round.bet = ledger->bet;
    round.lines = machine_->lineManager ? machine_->lineManager->activeLines() : 0;
    round.before = ledger->balance;
    stakeTaken_ = false;
}

void RoundRecorder::Paid(const RavvelFramework::HitInfo& info) {
    if (!playing_ || !info.hitSymbol || !machine_->gameInfo()) return;
    using RavvelFramework::PayType;
    const PayType type = info.hitSymbol->payType;
    // Coins stay 0 unless the symbol pays coins: a payout of 20 at bet 5 gives 100. Free spins and
    // bonuses go to their own counts instead.
    LineWin win{LineNumber(*machine_, info), info.hitSymbol->name(), info.hitChains, 0, {}};
    if (type == PayType::Normal) win.coins = info.payout * machine_->gameInfo()->bet;
    if (type == PayType::FreesSpin) playing_->freeSpinsWon += info.payout;
    if (type == PayType::Bonus) playing_->bonusesWon += info.payout;
    // One round for each such hit, whatever its payout, as Tesk::OnHitPaid owes them.
    if (type == PayType::Custom) ++playing_->bonusRoundsWon;
    // Where the win stood, as the grid is written down: visible rows from the top.
    for (const RavvelFramework::SymbolHolder* holder : info.hitHolders) {
        // Counts visible rows only, to match the grid End writes: with rows[0] hidden, a holder in
        // rows[2] gets row 1.
        int visible = 0;
        for (const RavvelFramework::Row* row : machine_->rows) {
            if (row->isHiddenRow()) continue;
            const auto at = std::find(row->holders.begin(), row->holders.end(), holder);
            if (holder && at != row->holders.end())
                win.cells.push_back({visible, static_cast<int>(at - row->holders.begin())});
            ++visible;
        }
    }
    playing_->wins.push_back(std::move(win));
}

void RoundRecorder::End() {
    if (!playing_ || !machine_->gameInfo()) return;
    // The record is closed before anything else runs, so a second completion files nothing.
    RoundRecord round = std::move(*playing_);
    playing_.reset();
    for (const RavvelFramework::Row* row : machine_->rows) {
        if (row->isHiddenRow()) continue;
        std::vector<std::string>& names = round.grid.emplace_back();
        for (const RavvelFramework::SymbolHolder* holder : row->holders) {
            const RavvelFramework::Symbol* symbol = holder ? holder->symbol() : nullptr;
            // An empty place still takes its column, or the cells of the wins would point at the
            // wrong symbols.
            names.push_back(symbol ? symbol->name() : "?");
        }
    }
    round.after = machine_->gameInfo()->balance;
    // The figures read the round before AppendRound moves it away.
    session_.AddRound(round.stake, round.won());
    totals_.AddRound(round.stake, round.won());
    AppendRound(rounds_, std::move(round));
    ++changes_;
    // Raised last, so listeners find the round and the figures already up to date.
    onRecorded.Raise();
}

void RoundRecorder::AddBonusRound(int coins) {
    session_.AddWin(coins);
    totals_.AddWin(coins);
    ++changes_;
}

// Never negative, even when Now falls back to 0 because the runtime is gone.
double RoundRecorder::Unaccounted() const { return std::max(0.0, Now() - accountedAt_); }

bool RoundRecorder::unsaved() const { return loaded_ && (changes_ != keptChanges_ || Unaccounted() >= kTimeStep); }

PlayFigures RoundRecorder::session() const {
    // A copy takes the running time; adding it to session_ here would count it again in Store.
    PlayFigures figures = session_;
    figures.seconds += Unaccounted();
    return figures;
}

PlayFigures RoundRecorder::totals() const {
    PlayFigures figures = totals_;
    figures.seconds += Unaccounted();
    return figures;
}

std::uint64_t RoundRecorder::Store(Platform::PreferenceStore& store, std::string_view machine, std::string_view id) {
    // Before Load the members are empty and would overwrite what is stored. The old mark makes
    // Kept change nothing.
    if (!loaded_) return keptChanges_;
    // The time is moved into the figures as they are written: a refused
    // commit writes the same figures again on its retry.
    const double elapsed = Unaccounted();
    session_.seconds += elapsed;
    totals_.seconds += elapsed;
    accountedAt_ = Now();
    // The rounds only when they changed since the last kept write (a stake's save has no new one).
    if (changes_ != keptChanges_) StoreHistory(store, machine, rounds_, id);
    StoreFigures(store, SessionKey(id), session_);
    StoreFigures(store, TotalsKey(id), totals_);
    // The count as written, not as it stands when the commit is kept: with mark 7 and a round
    // filed since, changes_ is 8 and unsaved() stays true.
    return changes_;
}

}  // namespace Corvala::Slot
