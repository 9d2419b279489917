/*
 * Turns the text of a machine file into a MachineFile of plain values and appends one line to the
 * caller's list for each fault found. ParseMachineFile bounds the size and parses the JSON, then
 * ReadFile walks the document section by section, checking values against fixed ranges, and
 * CheckReferences holds the sections against one another. That last pass runs only when the
 * reading gave no fault, so it can rely on values of the right kind and range. Config has to be
 * read before the modes, because a mode's stop distance is checked against the configured rows.
 * Symbols are still referred to by name here, not by pointer.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <type_traits>

#include "platform/data/data_file.h"
#include "platform/data/json_lists.h"
#include "platform/data/json_reader.h"
#include "platform/tween/ease_name.h"
#include "engine/data/machine_file.h"
#include "engine/util/util.h"

namespace RavvelFramework {

using nlohmann::json;
using Platform::DescribeLimits;
using Platform::FormatNumber;
using Platform::JsonReader;
using Platform::kAnyWholeNumber;
using Platform::Limits;
using Platform::ParseJson;
using Platform::ReadList;
using Platform::Quote;
using Object = JsonReader::Object;
using Limit = MachineFileLimits;

namespace {

// An easing by name; "" for the default.
void ReadEase(Platform::JsonReader::Object& o, std::string_view key, Platform::Ease& out) {
    // A missing key is no fault and leaves `out` as the caller had it, which is not the same as an
    // empty string: that one overwrites `out` with Unset.
    const nlohmann::json* v = o.Get(key);
    if (!v) return;
    if (v->is_string() && v->get<std::string>().empty()) {
        out = Platform::Ease::Unset;
        return;
    }
    // A value that is not a string takes the same path as an unknown name, so 5 and "NoSuchEase"
    // are both reported as not being an easing name.
    std::optional<Platform::Ease> ease = v->is_string() ? Platform::EaseFromName(v->get<std::string>()) : std::nullopt;
    if (ease) {
        out = *ease;
    } else {
        o.reader().Expected(o.PathOf(key),
                            "an easing name such as Linear, OutBack, InOutSine or Flash (\"\" for the default)", *v);
    }
}


// The ranges of docs/machine-format.md. Sizes are checked again against
// each other once the whole file is read.
constexpr Limits kSeconds{0, 60};
constexpr Limits kSecondsAboveZero{0, 60, true};
constexpr Limits kLayoutUnits{-10000, 10000};
constexpr Limits kCellSize{0, 10000, true};
constexpr Limits kScale{-100, 100};
constexpr Limits kDegrees{-36000, 36000};
constexpr Limits kFraction{0, 1};
constexpr Limits kPay{0, 1000000};
constexpr Limits kAwardedRounds{0, 1000};
constexpr Limits kVisibleRows{1, Limit::kRows};
constexpr Limits kReels{1, Limit::kReels};
constexpr Limits kStripLength{1, Limit::kStripLength};
// Lines are sorted by the difference of two orders, which must fit an int.
constexpr Limits kLineOrder{-1000000000, 1000000000};
constexpr Limits kReelSpeed{0, 100000, true};

std::string Text(int n) { return std::to_string(n); }

// The three modes with their keys under /modes, of a file or of a const one.
template <class File>
auto Modes(File& parsed) {
    using Entry = std::conditional_t<std::is_const_v<File>, const MachineFile::ModeEntry, MachineFile::ModeEntry>;
    // The entries point into `parsed`, so the array must not outlive it. The keys serve both to
    // look a mode up and to build the paths in fault lines, and the order here is the order in
    // which the modes are read and checked.
    return std::array<std::pair<const char*, Entry*>, 3>{
        {{"default", &parsed.defaultMode}, {"freeSpin", &parsed.freeSpinMode}, {"bonus", &parsed.bonusMode}}};
}

// A comma list of whole numbers, each within `limits`, at most kListEntries of them.
void CheckCommaList(JsonReader& reader, const std::string& path, const std::string& text, const Limits& limits,
                    const char* example) {
    // The tests below form one chain, so a list gives at most one fault: not numbers, too many
    // numbers, or the first number out of range. Only `least` and `most` are compared, so pass
    // limits whose two ends are themselves allowed.
    const auto values = Util::StringToInts(text);
    if (!values) {
        reader.Fail(path,
                    std::string("expected comma-separated whole numbers such as ") + example + ", got " + Quote(text));
    } else if (values->size() > static_cast<std::size_t>(Limit::kListEntries)) {
        reader.Fail(
            path, "expected at most " + Text(Limit::kListEntries) + " numbers, got " + std::to_string(values->size()));
    } else if (auto bad = std::find_if(values->begin(), values->end(),
                                       [&](int v) { return v < limits.least || v > limits.most; });
               bad != values->end()) {
        // Entries are counted from 1 in the message: with limits from 0 up, "0,5,-1" is refused
        // for -1 as entry 3.
        reader.Fail(path, "expected every number " + DescribeLimits(limits) + ", got " + Text(*bad) + " (entry " +
                              std::to_string(bad - values->begin() + 1) + ")");
    }
}

void ReadConfig(JsonReader& reader, const json& value, const std::string& path, SlotConfig& c) {
    Object o(reader, value, path);
    o.Read("autoActivate", c.autoActivate);
    o.Read("autoStartRound", c.autoStartRound);
    o.Read("firstLineAlwaysActive", c.firstLineAlwaysActive);
    o.Read("alternativeLineCheck", c.alternativeLineCheck);
    o.Read("symbolsPerReel", c.symbolsPerReel, kStripLength);
    o.Read("reelLength", c.reelLength, kReels);
    o.Read("rows", c.rows, kVisibleRows);
    o.Read("hiddenTopRows", c.hiddenTopRows, {1, Limit::kRows});
    o.Read("hiddenBottomRows", c.hiddenBottomRows, {0, Limit::kRows});
    // Its upper bound is one row and its lower one the stop's overshoot: see CheckStops.
    o.Read("magrinBottomRow", c.magrinBottomRow, {0, 10000});
    o.ReadEnum("sortSymbolTransform", c.sortSymbolTransform, kHolderSortModeNames);
    if (const json* advanced = o.Get("advanced")) {
        Object a(reader, *advanced, o.PathOf("advanced"));
        a.Read("disableHiddenRows", c.advanced.disableHiddenRows);
        a.Read("skipStartupValidation", c.advanced.skipStartupValidation);
        a.Read("initialReelPosition", c.advanced.initialReelPosition, kAnyWholeNumber);
    }
    // Compares fields with each other, so it has to follow all the reads above. With 3 visible
    // rows and one hidden row at each end, a strip needs at least 5 symbols. CheckReferences later
    // holds the real strips against the same two numbers.
    if (o.valid() && c.symbolsPerReel < c.totalRows())
        reader.Fail(o.PathOf("symbolsPerReel"), "expected at least the total rows including hidden ones (" +
                                                    Text(c.totalRows()) + "), got " + Text(c.symbolsPerReel));
}

void ReadLayout(JsonReader& reader, const json& value, const std::string& path, SlotLayouter& l) {
    Object o(reader, value, path);
    o.Read("sizeSymbol", l.sizeSymbol, kCellSize);
    o.Read("spacingSymbol", l.spacingSymbol, kLayoutUnits);
    o.Read("linkLineManagerTransformToMainScreen", l.linkLineManagerTransformToMainScreen);
    if (const json* padding = o.Get("paddingMainScreen")) {
        Object p(reader, *padding, o.PathOf("paddingMainScreen"));
        p.Read("left", l.paddingMainScreen.left, kLayoutUnits);
        p.Read("right", l.paddingMainScreen.right, kLayoutUnits);
        p.Read("top", l.paddingMainScreen.top, kLayoutUnits);
        p.Read("bottom", l.paddingMainScreen.bottom, kLayoutUnits);
    }
    // The pitch is the distance from one cell to the next, and CheckStops uses its vertical part
    // as the height of a row. Spacing may be negative so that cells overlap: size 100 with spacing
    // -40 gives a pitch of 60 and passes, while spacing -100 gives 0 and is refused.
    const glm::vec2 pitch = l.sizeSymbol + l.spacingSymbol;
    if (o.valid() && (pitch.x <= 0.f || pitch.y <= 0.f))
        reader.Fail(o.PathOf("spacingSymbol"),
                    "expected a gap above minus the cell size (sizeSymbol + spacingSymbol "
                    "above 0 on both axes)");
}

void ReadSymbol(JsonReader& reader, const json& value, const std::string& path, MachineFile::SymbolEntry& entry) {
    Object o(reader, value, path);
    SymbolDefinition& s = entry.definition;
    o.Read("name", entry.name, true);
    o.Read("sprite", s.sprite, true);
    o.Read("backgroundSprite", s.backgroundSprite);
    o.Read("pays", s._pays);
    o.ReadEnum("payType", s.payType, kPayTypeNames);
    o.ReadEnum("matchType", s.matchType, kMatchTypeNames);
    o.Read("frequency", s.frequency, {0, 1000000});
    // The generator may make strips of another length than this file's, so
    // this is not held against symbolsPerReel.
    o.Read("minCountPerReel", s.minCountPerReel, {0, Limit::kStripLength});
    // The checks below look at the fields together, which makes sense only for a valid object.
    if (!o.valid()) return;
    // Asking for the key again tells a name that is present but empty from one that is missing;
    // the required read above already covers the missing one.
    if (o.Get("name") && entry.name.empty()) reader.Fail(o.PathOf("name"), "expected a name that is not empty");
    // An award is rounds to play, not coins: a million of them would only wrap the counts owed.
    const bool awardsRounds = s.payType == PayType::FreesSpin || s.payType == PayType::Bonus;
    // Needs payType to have been read, since it picks the range. "0,0,5000" is fine for coins, but
    // with payType Bonus the third entry is above the 1000 rounds allowed.
    CheckCommaList(reader, o.PathOf("pays"), s._pays, awardsRounds ? kAwardedRounds : kPay, "\"0,0,5,20,50\"");
}

void ReadLine(JsonReader& reader, const json& value, const std::string& path, LineDefinition& l) {
    Object o(reader, value, path);
    o.Read("order", l.order, kLineOrder);
    // Row and steps are checked against the grid in CheckReferences.
    o.Read("row", l.row, {0, Limit::kRows - 1});
    // The steps stay text at this point. CheckReferences checks the numbers in them and then has
    // PathRows work out the row the line takes on each reel.
    o.Read("path", l._path);
    o.ReadEnum("loopMode", l.pathLoopMode, kLoopModeNames);
}

// `visibleRows` comes from the config section, so the caller must have read that section first;
// otherwise the stop distance would be judged against the default row count.
void ReadMode(JsonReader& reader, const json& value, const std::string& path, MachineFile::ModeEntry& entry,
              int visibleRows) {
    Object o(reader, value, path);
    SlotMode& m = entry.mode;
    o.ReadEnum("spinMode", m.spinMode, SlotMode::kSpinModeNames);
    o.Read("forcePlay", m.forcePlay);
    o.Read("quickStop", m.quickStop);
    o.Read("costPerLine", m.costPerLine, {0, 1000});
    o.Read("autoStopTime", m.autoStopTime, kSecondsAboveZero);
    o.Read("spinStartDelay", m.spinStartDelay, kSeconds);
    o.Read("spinStopDelay", m.spinStopDelay, kSeconds);
    o.Read("reelMaxSpeed", m.reelMaxSpeed, kReelSpeed);
    o.Read("reelAccelerateTime", m.reelAccelerateTime, kSeconds);
    ReadEase(o, "reelAccelerateEase", m.reelAccelerateEase);
    o.Read("reelStopTime", m.reelStopTime, kSecondsAboveZero);
    // This range is only the format's own maximum. The machine's real row count is applied at the
    // end of the function, where a distance of 4 on a 3-row machine is refused.
    o.Read("reelStopDistance", m.reelStopDistance, kVisibleRows);
    ReadEase(o, "reelStopEase", m.reelStopEase);
    ReadList(reader, o, "symbolSwaps", false, {"a list of {\"from\", \"to\"} swaps", 0, Limit::kListEntries},
              [&](const json& item, const std::string& p) {
                  Object swap(reader, item, p);
                  std::string from, to;
                  swap.Read("from", from, true);
                  swap.Read("to", to, true);
                  // The pair is kept as two names, in file order. CheckReferences looks both up
                  // and uses the position in this list to name the faulty swap.
                  entry.swaps.emplace_back(from, to);
              });
    // Depends on two fields, so it waits until both have been read. NameOf turns the enum value
    // back into the spelling the file uses, which lets the message quote the mode as its writer
    // knows it.
    if (o.valid() && m.quickStop && m.spinMode != SlotMode::SpinMode::AutoStop &&
        m.spinMode != SlotMode::SpinMode::ManualStopAll)
        reader.Fail(o.PathOf("quickStop"), std::string("expected false with \"") +
                                               std::string(NameOf(SlotMode::kSpinModeNames, m.spinMode)) +
                                               "\", which stops one reel a press (quickStop needs AutoStop or ManualStopAll)");
    if (o.valid() && m.reelStopDistance > visibleRows)
        reader.Fail(o.PathOf("reelStopDistance"),
                    "expected 1 to the visible row count (" + Text(visibleRows) + "), got " + Text(m.reelStopDistance));
}

void ReadTransition(JsonReader& reader, Object& parent, std::string_view key, EffectTransition& t) {
    const json* value = parent.Get(key);
    // A transition that is left out is no fault, and `t` keeps the values it came with.
    if (!value) return;
    Object o(reader, *value, parent.PathOf(key));
    o.Read("disableTransition", t.disableTransition);
    o.Read("duration", t.duration, kSeconds);
    o.Read("wait", t.wait, kSeconds);
    o.Read("fade", t.fade, kFraction);
    ReadEase(o, "fadeEase", t.fadeEase);
    o.Read("scale", t.scale, kScale);
    ReadEase(o, "scaleEase", t.scaleEase);
    o.Read("rotation", t.rotation, kDegrees);
    ReadEase(o, "rotationEase", t.rotationEase);
}

void ReadEffects(JsonReader& reader, const json& value, const std::string& path, MachineFile& parsed) {
    Object o(reader, value, path);
    SlotEffectManager& e = parsed.effects;
    o.Read("changeParentOfHitSymbol", e.changeParentOfHitSymbol);
    ReadTransition(reader, o, "transitionIn", e.transitionIn);
    ReadTransition(reader, o, "transitionOut", e.transitionOut);
    if (const json* v = o.Get("introAnimation")) {
        Object i(reader, *v, o.PathOf("introAnimation"));
        IntroEffect& intro = e.introAnimation;
        i.Read("playOnlyOnce", intro.playOnlyOnce);
        i.ReadEnum("introType", intro.introType, IntroEffect::kIntroTypeNames);
        i.Read("wait", intro.wait, kSeconds);
        i.Read("duration", intro.duration, kSeconds);
        i.Read("delay", intro.delay, kSeconds);
        i.Read("rotation", intro.rotation, kDegrees);
        ReadEase(i, "rotationEase", intro.rotationEase);
        i.Read("vibrato", intro.vibrato, {0, 100});
        i.Read("elasticity", intro.elasticity, {0, 100});
    }
    if (const json* v = o.Get("lineSwitchEffect")) {
        Object l(reader, *v, o.PathOf("lineSwitchEffect"));
        l.Read("iconDuration", e.lineSwitchEffect.iconDuration, kSeconds);
        ReadEase(l, "iconColorEase", e.lineSwitchEffect.iconColorEase);
        l.Read("pathDuration", e.lineSwitchEffect.pathDuration, kSeconds);
        ReadEase(l, "pathColorEase", e.lineSwitchEffect.pathColorEase);
    }
    if (const json* v = o.Get("lineHitEffect")) {
        Object l(reader, *v, o.PathOf("lineHitEffect"));
        LineHitEffect& hit = e.lineHitEffect;
        l.Read("displayAsPlayback", hit.displayAsPlayback);
        l.Read("drawLine", hit.drawLine);
        l.Read("iconScale", hit.iconScale, kScale);
        ReadEase(l, "iconScaleEase", hit.iconScaleEase);
        ReadEase(l, "iconColorEase", hit.iconColorEase);
        ReadEase(l, "pathColorEase", hit.pathColorEase);
    }
    ReadList(reader, o, "symbolHitEffects", false, {"a list of symbol hit effects", 0, Limit::kListEntries},
              [&](const json& item, const std::string& p) {
                  Object h(reader, item, p);
                  MachineFile::HitEffectEntry effect;
                  SymbolHitEffect& s = effect.effect;
                  h.Read("id", s.id);
                  // The upper bound is the number of cells in the largest grid the format allows.
                  h.Read("ifChainsAtLeast", s.ifChainsAtLeast, {0, Limit::kReels * Limit::kRows});
                  // The symbol's name goes into the entry and not into the effect itself, because
                  // the effect compares symbol pointers and no symbol object exists while the file
                  // is being parsed.
                  h.Read("ifSymbolMatches", effect.ifSymbolMatches);
                  h.Read("duration", s.duration, kSeconds);
                  h.Read("delay", s.delay, kSeconds);
                  h.Read("scale", s.scale, kScale);
                  ReadEase(h, "scaleEase", s.scaleEase);
                  h.Read("rotation", s.rotation, kDegrees);
                  ReadEase(h, "rotationEase", s.rotationEase);
                  // One entry is added for each item, so an index in this list is also the index
                  // in the JSON array. CheckReferences builds its paths from that.
                  parsed.symbolHitEffects.push_back(effect);
              });
}

void ReadDebug(JsonReader& reader, const json& value, const std::string& path, SlotDebug& d) {
    Object o(reader, value, path);
    o.Read("fastSpin", d.fastSpin);
    o.Read("alwaysMaxLines", d.alwaysMaxLines);
    o.Read("skipIntro", d.skipIntro);
    o.Read("useDebugKeys", d.useDebugKeys);
}

// How far past its target the stop easing carries a holder, as a fraction of the travel.
float EaseOvershoot(Platform::Ease ease) {
    // Samples the curve between its two ends and keeps the highest value. Starting from 1 means an
    // easing that never passes its target gives exactly 0, while one that peaks at 1.1 gives about
    // 0.1.
    constexpr int kSamples = 4096;
    float most = 1.f;
    for (int i = 1; i < kSamples; ++i)
        most = std::max(most, Platform::Evaluate(ease, static_cast<float>(i) / static_cast<float>(kSamples)));
    return most - 1.f;
}

// A stopping holder may dip below its reel by the easing's overshoot of the
// stop's travel (less than reelStopDistance + 0.5 rows); it must not wrap
// then, while one that stops a row below the reel must. So the margin lies
// from the largest overshoot to just below one row.
void CheckStops(JsonReader& reader, const MachineFile& parsed) {
    // Row height in layout units. ReadLayout has already refused a layout where this is zero or
    // less, so a margin below one row is possible.
    const float pitch = parsed.layout.sizeSymbol.y + parsed.layout.spacingSymbol.y;
    const float margin = parsed.config.magrinBottomRow;
    float largest = 0.f;
    std::string largestMode;
    for (const auto& [key, entry] : Modes(parsed)) {
        const SlotMode& m = entry->mode;
        const float travelRows = static_cast<float>(m.reelStopDistance) + 0.5f;
        // With a pitch of 100, a stop distance of 3 and an easing that overshoots by 0.1, the
        // travel is 3.5 rows and the dip about 35 units, so the margin must be at least that and
        // below 100. A distance of 10 would dip about 105 units, more than a row, which the next
        // test refuses.
        const float overshoot = EaseOvershoot(m.reelStopEase) * travelRows * pitch;
        // No margin below one row could cover such a dip, so the fault is put on the mode's
        // easing. The mode is then left out of `largest`, and the margin is judged by the
        // remaining modes alone.
        if (overshoot >= pitch) {
            reader.Fail(std::string("/modes/") + key + "/reelStopEase",
                        "expected an easing that overshoots less than one row (" + FormatNumber(pitch) +
                            " layout units), or cells wrap while they stop; this one overshoots up to " +
                            FormatNumber(std::ceil(overshoot)) + " over a stop of " + Text(m.reelStopDistance) +
                            " row(s)");
        } else if (overshoot > largest) {
            // Keeps the mode's key along with its overshoot, so that the message about the margin
            // can say which mode demands it.
            largest = overshoot;
            largestMode = key;
        }
    }
    // When no easing overshoots, `largest` stays 0 and the message names no mode. The overshoot is
    // rounded up for display, so that the number shown is not below the real one: 34.6 is printed
    // as 35.
    if (margin < largest || margin >= pitch)
        reader.Fail("/config/magrinBottomRow",
                    "expected at least the stop easing's overshoot (" + FormatNumber(std::ceil(largest)) +
                        " layout units" + (largestMode.empty() ? "" : ", in /modes/" + largestMode) +
                        ") and less than one row (" + FormatNumber(pitch) + "), got " + FormatNumber(margin));
}

// Cross-checks that need the whole file: names, strips, lines, stops.
void CheckReferences(JsonReader& reader, const MachineFile& parsed) {
    // Filled completely before any lookup below. A repeated name is reported at its later place:
    // if symbols 0 and 3 share one, the fault is at /symbols/3/name.
    std::set<std::string> names;
    for (std::size_t i = 0; i < parsed.symbols.size(); ++i) {
        const std::string& name = parsed.symbols[i].name;
        if (!name.empty() && !names.insert(name).second)
            reader.Fail("/symbols/" + std::to_string(i) + "/name",
                        "expected a name no other symbol has, got " + Quote(name) + " again");
    }
    // Reports each use of an unknown name separately, so a misspelt symbol that stands ten times
    // on the strips gives ten lines, each with its own path.
    auto known = [&](const std::string& path, const std::string& name) {
        if (!names.count(name)) reader.Fail(path, "expected the name of a symbol in /symbols, got " + Quote(name));
    };
    if (!parsed.defaultSymbol.empty()) known("/skin/defaultSymbol", parsed.defaultSymbol);

    const SlotConfig& c = parsed.config;
    // A wrong number of strips does not end the check; the strips that are there are still looked
    // at one by one.
    if (parsed.strips.size() != static_cast<std::size_t>(c.reelLength))
        reader.Fail("/reels", "expected " + Text(c.reelLength) + " strips (config.reelLength), got " +
                                  std::to_string(parsed.strips.size()));
    for (std::size_t r = 0; r < parsed.strips.size(); ++r) {
        const std::string path = "/reels/" + std::to_string(r);
        const auto& strip = parsed.strips[r];
        // A strip gets one length fault at most, and the shortage that could not even fill the
        // rows comes first. With 5 total rows and symbolsPerReel 20, a strip of 4 fails here, one
        // of 18 fails the next test and one of 20 passes both.
        if (strip.size() < static_cast<std::size_t>(c.totalRows())) {
            reader.Fail(path, "expected a strip of at least the total rows including hidden ones (" +
                                  Text(c.totalRows()) + "), got " + std::to_string(strip.size()) + " symbols");
        } else if (strip.size() != static_cast<std::size_t>(c.symbolsPerReel)) {
            reader.Fail(path, "expected " + Text(c.symbolsPerReel) + " symbols (config.symbolsPerReel), got " +
                                  std::to_string(strip.size()));
        }
        for (std::size_t j = 0; j < strip.size(); ++j) known(path + "/" + std::to_string(j), strip[j]);
    }

    if (parsed.lines.empty()) reader.Fail("/lines", "expected at least one line");
    // The largest step joins the first and the last visible row: 3 rows allow steps from -2 to 2,
    // and a single row allows only 0.
    const Limits step{static_cast<double>(1 - c.rows), static_cast<double>(c.rows - 1)};
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        const LineDefinition& line = parsed.lines[i];
        const std::string path = "/lines/" + std::to_string(i);
        // Remembers the count so that only this line's own faults stop its path from being walked;
        // faults of earlier lines do not.
        const std::size_t errorsBefore = reader.errorCount();
        if (line.row >= c.rows)
            reader.Fail(path + "/row",
                        "expected a visible row from 0 to " + Text(c.rows - 1) + ", got " + Text(line.row));
        // A longer step leaves the visible rows wherever it is taken.
        CheckCommaList(reader, path + "/path", line._path, step, "\"1,1,-1,-1\"");
        // PathRows is given only a row and a path that have just passed their checks.
        if (reader.errorCount() != errorsBefore) continue;
        // Steps that are each within range can still add up to a row outside the grid, so the line
        // is followed over all reels, with its loop mode applied.
        const std::vector<int> rows = PathRows(line._path, line.row, line.pathLoopMode, c.reelLength, 0);
        for (std::size_t reel = 0; reel < rows.size(); ++reel) {
            if (rows[reel] >= 0 && rows[reel] < c.rows) continue;
            reader.Fail(path, "expected a path inside the " + Text(c.rows) + " visible rows, but it reaches row " +
                                  Text(rows[reel]) + " on reel " + std::to_string(reel));
            // One fault per line is enough, as the rows after the first bad one depend on the same
            // steps.
            break;
        }
    }
    for (const auto& [key, mode] : Modes(parsed))
        for (std::size_t i = 0; i < mode->swaps.size(); ++i) {
            const std::string path = std::string("/modes/") + key + "/symbolSwaps/" + std::to_string(i);
            known(path + "/from", mode->swaps[i].first);
            known(path + "/to", mode->swaps[i].second);
        }
    // An empty name means the effect is not tied to a symbol, so there is nothing to look up.
    for (std::size_t i = 0; i < parsed.symbolHitEffects.size(); ++i)
        if (!parsed.symbolHitEffects[i].ifSymbolMatches.empty())
            known("/effects/symbolHitEffects/" + std::to_string(i) + "/ifSymbolMatches",
                  parsed.symbolHitEffects[i].ifSymbolMatches);
    // Needs the layout, the margin from the config and the stop settings of all three modes.
    CheckStops(reader, parsed);
}

void ReadFile(JsonReader& reader, const json& document, MachineFile& parsed) {
    Object root(reader, document, "");
    // Without an object at the top there are no keys to read, and going on would only add a fault
    // for each required section.
    if (!root.valid()) return;
    root.Read("name", parsed.name, true);
    if (const json* v = root.Get("config")) ReadConfig(reader, *v, "/config", parsed.config);
    if (const json* v = root.Get("layout")) ReadLayout(reader, *v, "/layout", parsed.layout);
    if (const json* v = root.Get("skin", true)) {
        Object skin(reader, *v, "/skin");
        skin.Read("defaultSymbol", parsed.defaultSymbol, true);
    }
    if (const json* v = root.Get("symbolManager")) {
        Object manager(reader, *v, "/symbolManager");
        manager.ReadEnum("sortMode", parsed.sortMode, kSortModeNames);
    }
    ReadList(reader, root, "symbols", true, {"a list of symbols", 0, Limit::kSymbols},
              [&](const json& item, const std::string& path) {
                  // The entry is added before it is read, so that even a faulty symbol keeps its
                  // place and list positions match those in the file.
                  parsed.symbols.emplace_back();
                  ReadSymbol(reader, item, path, parsed.symbols.back());
              });
    ReadList(reader, root, "reels", true, {"a list of strips, one list of symbol names per reel", 0, Limit::kReels},
              [&](const json& strip, const std::string& path) {
                  // An empty strip is added first for the same reason: a reel that is not a list
                  // still takes up its position.
                  parsed.strips.emplace_back();
                  if (!strip.is_array()) {
                      reader.Expected(path, "a list of symbol names", strip);
                      return;
                  }
                  // The length is tested before the names are copied, so an oversized strip costs
                  // one fault line and no copying.
                  if (strip.size() > static_cast<std::size_t>(Limit::kStripLength)) {
                      reader.Fail(path, "expected at most " + Text(Limit::kStripLength) + " symbols, got " +
                                            std::to_string(strip.size()));
                      return;
                  }
                  for (std::size_t j = 0; j < strip.size(); ++j) {
                      if (strip[j].is_string()) {
                          parsed.strips.back().push_back(strip[j].get<std::string>());
                      } else {
                          // A wrong item does not end the strip, so all of its wrong items are
                          // reported in one go.
                          reader.Expected(path + "/" + std::to_string(j), "a symbol name", strip[j]);
                      }
                  }
              });
    ReadList(reader, root, "lines", true, {"a list of lines", 0, Limit::kLines},
              [&](const json& item, const std::string& path) {
                  parsed.lines.emplace_back();
                  ReadLine(reader, item, path, parsed.lines.back());
              });
    if (const json* v = root.Get("lineManager")) {
        Object manager(reader, *v, "/lineManager");
        ReadList(reader, manager, "gradient", false, {"a list of {\"time\", \"color\"} keys", 0, Limit::kListEntries},
                  [&](const json& item, const std::string& path) {
                      Object key(reader, item, path);
                      ColorGradient::Key k;
                      key.Read("time", k.time, kFraction, true);
                      key.ReadColor("color", k.color, true);
                      // Keys are kept in the order of the file; neither sorting nor a check for
                      // repeated times takes place here.
                      parsed.gradient.keys.push_back(k);
                  });
    }
    if (const json* v = root.Get("modes", true)) {
        Object modes(reader, *v, "/modes");
        // The entries point into `parsed`, so ReadMode writes straight into the result. All three
        // modes are required, and a missing one does not keep the others from being read.
        for (const auto& [key, mode] : Modes(parsed))
            if (const json* m = modes.Get(key, true))
                ReadMode(reader, *m, modes.PathOf(key), *mode, parsed.config.rows);
    }
    if (const json* v = root.Get("effects")) ReadEffects(reader, *v, "/effects", parsed);
    if (const json* v = root.Get("debug")) ReadDebug(reader, *v, "/debug", parsed.debug);
}

}  // namespace

// Faults are appended to `errors`, which may already hold lines. The result is worth using only if
// this call added none; after a fault it may be empty or half filled.
MachineFile ParseMachineFile(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    MachineFile parsed;
    // Tested before parsing, so that an oversized text is never parsed at all. A text of exactly
    // kFileBytes is still accepted.
    if (text.size() > Limit::kFileBytes) {
        errors.push_back(source + ": expected a machine file of at most " + Platform::DescribeBytes(Limit::kFileBytes) +
                         ", got " + std::to_string(text.size()) + " bytes");
        return parsed;
    }
    const std::optional<json> document = ParseJson(text, source, errors);
    if (!document) return parsed;
    JsonReader reader(source, errors);
    ReadFile(reader, *document, parsed);
    // Skipped after a reading fault: with sections missing or half read, the cross-checks would
    // mostly report consequences of faults already listed.
    if (reader.ok()) CheckReferences(reader, parsed);
    return parsed;
}

}  // namespace RavvelFramework
