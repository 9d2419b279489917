/*
 * Stores each machine's finished rounds as one JSON text and reads them back with every field
 * checked. On the way out, StoreHistory calls HistoryText, which builds each round with RoundJson;
 * on the way in, StoredHistory calls ParseHistory, which hands each entry to ReadRound. A faulty
 * round is dropped with a fault line and its neighbours stay, while a wrong outer form or version
 * gives no rounds at all. Both AppendRound and ParseHistory hold the list, oldest first, to
 * kHistoryLength.
 */
#include "themed/save/round_history.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "engine/util/util.h"

namespace Corvala::Slot {

namespace {

using Json = nlohmann::ordered_json;

// The round's whole-number fields, their stored names and their least value.
struct CountField {
    const char* name;
    int RoundRecord::*field;
    int least;
};
// RoundJson and ReadRound both walk this table, so a new row is written and read without further
// code. ReadRound requires every row, though: rounds stored without the new field would then be
// left out.
constexpr CountField kCountFields[] = {
    {"bet", &RoundRecord::bet, 0},
    {"lines", &RoundRecord::lines, 1},
    {"stake", &RoundRecord::stake, 0},
    {"freeSpinsWon", &RoundRecord::freeSpinsWon, 0},
    {"bonusesWon", &RoundRecord::bonusesWon, 0},
    {"bonusRoundsWon", &RoundRecord::bonusRoundsWon, 0},
    {"before", &RoundRecord::before, 0},
    {"after", &RoundRecord::after, 0},
};

struct WinField {
    const char* name;
    int LineWin::*field;
    int least;
};
// Used for reading only. RoundJson spells the same names by hand, so a change here needs the same
// change there.
constexpr WinField kWinFields[] = {
    {"line", &LineWin::line, 0},
    {"chains", &LineWin::chains, 1},
    {"coins", &LineWin::coins, 0},
};

// A whole number of 32 bits from `least` on.
std::optional<int> Count(const Json& object, const char* name, int least) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of turning
    // into a negative int.
    const std::int64_t value = found->get<std::int64_t>();
    if (value < least || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// "YYYY-MM-DD HH:MM:SS" in digits; the date itself is only shown.
bool IsStamp(std::string_view text) {
    // A '0' in the form stands for any digit and every other character for itself, so "2024-13-99
    // 25:61:00" passes too.
    constexpr std::string_view kForm = "0000-00-00 00:00:00";
    if (text.size() != kForm.size()) return false;
    // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (kForm[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != kForm[i]) return false;
    return true;
}

// The type test must come first, because get_ref throws when the value is not a string.
bool IsName(const Json& value) { return value.is_string() && !value.get_ref<const std::string&>().empty(); }

// A win's cells: {row, reel} pairs inside the grid.
bool ReadCells(const Json& value, const std::vector<std::vector<std::string>>& grid,
               std::vector<std::array<int, 2>>& cells) {
    if (!value.is_array()) return false;
    for (const Json& cell : value) {
        if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() || !cell[1].is_number_integer())
            return false;
        const std::int64_t row = cell[0].get<std::int64_t>(), reel = cell[1].get<std::int64_t>();
        // The row count is tested before grid.front() is touched, so an empty grid refuses the
        // cell instead of reading a row that does not exist. In a grid of 3 rows and 5 reels,
        // [2,4] passes and [3,0] does not.
        if (row < 0 || reel < 0 || row >= static_cast<std::int64_t>(grid.size()) ||
            reel >= static_cast<std::int64_t>(grid.front().size()))
            return false;
        cells.push_back({static_cast<int>(row), static_cast<int>(reel)});
    }
    return true;
}

// The round, or the first fault found in it ("<field>: expected ...").
std::optional<RoundRecord> ReadRound(const Json& value, std::string& fault) {
    // The checks run in a fixed order and stop at the first failure, so `fault` names one problem
    // even when a round has several.
    if (!value.is_object()) {
        fault = "expected an object";
        return std::nullopt;
    }
    RoundRecord round;
    const auto time = value.find("time");
    if (time == value.end() || !time->is_string() || !IsStamp(time->get_ref<const std::string&>())) {
        fault = "\"time\": expected a local time as \"YYYY-MM-DD HH:MM:SS\"";
        return std::nullopt;
    }
    round.time = time->get<std::string>();
    const auto mode = value.find("mode");
    if (mode == value.end() || !IsName(*mode)) {
        fault = "\"mode\": expected the name of a play mode";
        return std::nullopt;
    }
    round.mode = mode->get<std::string>();
    for (const CountField& f : kCountFields) {
        const std::optional<int> count = Count(value, f.name, f.least);
        if (!count) {
            fault = fmt::format("\"{}\": expected a whole number of {} or more", f.name, f.least);
            return std::nullopt;
        }
        round.*f.field = *count;
    }
    // The grid has to be read before the wins, since ReadCells checks each win's cells against
    // round.grid.
    const auto grid = value.find("grid");
    const std::string gridFault = "\"grid\": expected rows of the same number of symbol names, at least one";
    if (grid == value.end() || !grid->is_array() || grid->empty()) {
        fault = gridFault;
        return std::nullopt;
    }
    for (const Json& row : *grid) {
        // The first row is compared with itself, so its own array test decides whether its size
        // means anything for the rows after it.
        if (!row.is_array() || row.empty() || row.size() != grid->front().size()) {
            fault = gridFault;
            return std::nullopt;
        }
        std::vector<std::string>& names = round.grid.emplace_back();
        for (const Json& cell : row) {
            if (!IsName(cell)) {
                fault = gridFault;
                return std::nullopt;
            }
            names.push_back(cell.get<std::string>());
        }
    }
    const auto wins = value.find("wins");
    if (wins == value.end() || !wins->is_array()) {
        fault = "\"wins\": expected a list of wins";
        return std::nullopt;
    }
    for (const Json& entry : *wins) {
        LineWin win;
        // Holds the first fault of this win. Each later check is skipped once it is set, so the
        // message names the earliest one.
        const char* bad = nullptr;
        if (!entry.is_object()) bad = "an object";
        for (const WinField& f : kWinFields) {
            if (bad) break;
            if (const std::optional<int> count = Count(entry, f.name, f.least))
                win.*f.field = *count;
            else
                bad = f.name;
        }
        // On a const Json, operator[] with an absent key is undefined behaviour, so contains must
        // come before it.
        if (!bad && entry.contains("symbol") && IsName(entry["symbol"]))
            win.symbol = entry["symbol"].get<std::string>();
        else if (!bad)
            bad = "symbol";
        // The cells came later: a win without them is whole.
        if (!bad && entry.contains("cells") && !ReadCells(entry["cells"], round.grid, win.cells)) bad = "cells";
        if (bad) {
            fault = fmt::format(
                "\"wins\": expected each win as line, symbol, chains, coins and its cells in the grid (a fault in {})",
                bad);
            return std::nullopt;
        }
        round.wins.push_back(std::move(win));
    }
    return round;
}

}  // namespace

int RoundRecord::won() const {
    int total = 0;
    for (const LineWin& win : wins) total = RavvelFramework::Util::SaturatedAdd(total, win.coins);
    return total;
}

std::string HistoryKey(std::string_view machine, std::string_view id) {
    return ProgressKey(id, SavedKeys::History) + std::string(machine);
}

// The ordered JSON type keeps the fields in the order they are added here. Each win's cells become
// [row, reel] pairs, the form ReadCells expects.
Json RoundJson(const RoundRecord& round) {
    Json wins = Json::array();
    for (const LineWin& win : round.wins)
        wins.push_back({{"line", win.line},
                        {"symbol", win.symbol},
                        {"chains", win.chains},
                        {"coins", win.coins},
                        {"cells", win.cells}});
    Json out;
    out["time"] = round.time;
    out["mode"] = round.mode;
    for (const CountField& f : kCountFields) out[f.name] = round.*f.field;
    out["grid"] = round.grid;
    out["wins"] = std::move(wins);
    return out;
}

std::string HistoryText(const std::vector<RoundRecord>& rounds) {
    Json value;
    value["v"] = kHistoryVersion;
    value["rounds"] = Json::array();
    for (const RoundRecord& round : rounds) value["rounds"].push_back(RoundJson(round));
    return value.dump();
}

HistoryRead ParseHistory(std::string_view text, std::string_view key) {
    HistoryRead read;
    // With exceptions switched off, malformed text gives a discarded value, which the check below
    // turns into a fault line.
    const Json value = Json::parse(text, nullptr, false);
    // A value that is no object gets end() for both lookups and so fails the same check as one
    // with the fields absent.
    const auto version = value.is_object() ? value.find("v") : value.end();
    const auto rounds = value.is_object() ? value.find("rounds") : value.end();
    if (value.is_discarded() || version == value.end() || rounds == value.end() || !rounds->is_array() ||
        !version->is_number_integer()) {
        read.faults.push_back(fmt::format(
            "Saved history \"{}\" is no history (expected {{\"v\":{},\"rounds\":[...]}}); showing no rounds", key,
            kHistoryVersion));
        return read;
    }
    // Compared as 64 bits, so a large stored number cannot be narrowed into a match with the
    // current version.
    if (version->get<std::int64_t>() != kHistoryVersion) {
        read.faults.push_back(fmt::format("Saved history \"{}\" has version {}, expected {}; showing no rounds", key,
                                          version->dump(), kHistoryVersion));
        return read;
    }
    // Fault lines count rounds from 1. The length limit is applied after this loop, so left-out
    // rounds take up no place: of 60 stored with 5 faulty, 55 are read and the oldest 5 of those
    // go.
    for (std::size_t i = 0; i < rounds->size(); ++i) {
        std::string fault;
        if (std::optional<RoundRecord> round = ReadRound((*rounds)[i], fault))
            read.rounds.push_back(std::move(*round));
        else
            read.faults.push_back(
                fmt::format("Saved history \"{}\": round {} left out, {}", key, i + 1, fault));
    }
    // A longer list (an edit) keeps its newest.
    while (read.rounds.size() > kHistoryLength) read.rounds.erase(read.rounds.begin());
    return read;
}

void AppendRound(std::vector<RoundRecord>& rounds, RoundRecord round) {
    rounds.push_back(std::move(round));
    while (rounds.size() > kHistoryLength) rounds.erase(rounds.begin());
}

std::vector<RoundRecord> StoredHistory(const Platform::PreferenceStore& store, std::string_view machine,
                                       std::string_view id) {
    const std::string key = HistoryKey(machine, id);
    if (!store.HasKey(key)) return {};
    HistoryRead read = ParseHistory(store.GetString(key), key);
    for (const std::string& fault : read.faults) Platform::Log::Write(fault);
    // A member of a local variable is not moved by a plain return, so without std::move the whole
    // list would be copied.
    return std::move(read.rounds);
}

void StoreHistory(Platform::PreferenceStore& store, std::string_view machine, const std::vector<RoundRecord>& rounds,
                  std::string_view id) {
    // The whole list replaces what was stored. To add one round, a caller passes the earlier
    // rounds along with it, as AppendRound leaves them.
    store.SetString(HistoryKey(machine, id), HistoryText(rounds));
}

}  // namespace Corvala::Slot
