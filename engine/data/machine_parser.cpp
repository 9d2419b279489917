#include <algorithm>
#include <set>

#include "engine/data/json_reader.h"
#include "engine/data/machine_file.h"
#include "engine/util/util.h"

namespace RavvelFramework {

using nlohmann::json;
using Object = JsonReader::Object;

namespace {

const std::vector<std::string_view> kPayTypes = {"Normal", "FreesSpin", "Bonus", "Custom"};
const std::vector<std::string_view> kMatchTypes = {"Normal", "Wild", "Scatter", "Custom"};
const std::vector<std::string_view> kSortModes = {"None", "ByName", "ByPay"};
const std::vector<std::string_view> kHolderSorts = {"DoNotSort", "AppearAsLastSibling", "AppearAsFirstSibling"};
const std::vector<std::string_view> kLoopModes = {"Stay", "Continue", "Loop", "PingPong"};
const std::vector<std::string_view> kSpinModes = {"AutoStop", "ManualStopAll", "ManualStopOne", "ManualStartOne"};
const std::vector<std::string_view> kIntroTypes = {"None", "Demo"};

// Reads an array member; each element goes to `each(element, path)`.
template <class Each>
void ReadArray(JsonReader& reader, Object& parent, std::string_view key, bool required, const std::string& what,
               Each&& each) {
    const json* list = parent.Get(key, required);
    if (!list) return;
    const std::string path = parent.PathOf(key);
    if (!list->is_array()) {
        reader.Expected(path, what, *list);
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) each((*list)[i], path + "/" + std::to_string(i));
}

void ReadConfig(JsonReader& reader, const json& value, const std::string& path, SlotConfig& c) {
    Object o(reader, value, path);
    o.Read("autoActivate", c.autoActivate);
    o.Read("autoStartRound", c.autoStartRound);
    o.Read("firstLineAlwaysActive", c.firstLineAlwaysActive);
    o.Read("alternativeLineCheck", c.alternativeLineCheck);
    o.Read("symbolsPerReel", c.symbolsPerReel);
    o.Read("reelLength", c.reelLength);
    o.Read("rows", c.rows);
    o.Read("hiddenTopRows", c.hiddenTopRows);
    o.Read("hiddenBottomRows", c.hiddenBottomRows);
    o.Read("magrinBottomRow", c.magrinBottomRow);
    o.ReadEnum("sortSymbolTransform", c.sortSymbolTransform, kHolderSorts);
    if (const json* advanced = o.Get("advanced")) {
        Object a(reader, *advanced, o.PathOf("advanced"));
        a.Read("disableHiddenRows", c.advanced.disableHiddenRows);
        a.Read("skipStartupValidation", c.advanced.skipStartupValidation);
        a.Read("initialReelPosition", c.advanced.initialReelPosition);
    }
    struct Limit {
        const char* key;
        int value, least;
    };
    for (const Limit& l :
         {Limit{"reelLength", c.reelLength, 1}, Limit{"rows", c.rows, 1}, Limit{"hiddenTopRows", c.hiddenTopRows, 1},
          Limit{"hiddenBottomRows", c.hiddenBottomRows, 0}})
        if (l.value < l.least)
            reader.Fail(o.PathOf(l.key),
                        "expected at least " + std::to_string(l.least) + ", got " + std::to_string(l.value));
    if (c.symbolsPerReel < c.totalRows())
        reader.Fail(o.PathOf("symbolsPerReel"), "expected at least the total rows including hidden ones (" +
                                                    std::to_string(c.totalRows()) + "), got " +
                                                    std::to_string(c.symbolsPerReel));
}

void ReadLayout(JsonReader& reader, const json& value, const std::string& path, SlotLayouter& l) {
    Object o(reader, value, path);
    o.Read("sizeSymbol", l.sizeSymbol);
    o.Read("spacingSymbol", l.spacingSymbol);
    o.Read("linkLineManagerTransformToMainScreen", l.linkLineManagerTransformToMainScreen);
    if (const json* padding = o.Get("paddingMainScreen")) {
        Object p(reader, *padding, o.PathOf("paddingMainScreen"));
        p.Read("left", l.paddingMainScreen.left);
        p.Read("right", l.paddingMainScreen.right);
        p.Read("top", l.paddingMainScreen.top);
        p.Read("bottom", l.paddingMainScreen.bottom);
    }
    if (l.sizeSymbol.x <= 0.f || l.sizeSymbol.y <= 0.f)
        reader.Fail(o.PathOf("sizeSymbol"), "expected a width and height above 0");
}

void ReadSymbol(JsonReader& reader, const json& value, const std::string& path, MachineFile::SymbolEntry& s) {
    Object o(reader, value, path);
    o.Read("name", s.name, true);
    o.Read("sprite", s.sprite, true);
    o.Read("backgroundSprite", s.backgroundSprite);
    o.Read("pays", s.pays);
    o.ReadEnum("payType", s.payType, kPayTypes);
    o.ReadEnum("matchType", s.matchType, kMatchTypes);
    o.Read("frequency", s.frequency);
    o.Read("minCountPerReel", s.minCountPerReel);
    if (o.valid() && o.Get("name") && s.name.empty())
        reader.Fail(o.PathOf("name"), "expected a name that is not empty");
    if (!Util::StringToInts(s.pays))
        reader.Fail(o.PathOf("pays"),
                    "expected comma-separated whole numbers such as \"0,0,5,20,50\", got \"" + s.pays + "\"");
    if (s.frequency < 0.f) reader.Fail(o.PathOf("frequency"), "expected 0 or more");
    if (s.minCountPerReel < 0) reader.Fail(o.PathOf("minCountPerReel"), "expected 0 or more");
}

void ReadLine(JsonReader& reader, const json& value, const std::string& path, MachineFile::LineEntry& l) {
    Object o(reader, value, path);
    o.Read("order", l.order);
    o.Read("row", l.row);
    o.Read("path", l.path);
    o.ReadEnum("loopMode", l.loopMode, kLoopModes);
    if (!Util::StringToInts(l.path))
        reader.Fail(o.PathOf("path"),
                    "expected comma-separated row steps such as \"1,1,-1,-1\", got \"" + l.path + "\"");
}

void ReadMode(JsonReader& reader, const json& value, const std::string& path, MachineFile::ModeEntry& entry,
              int visibleRows) {
    Object o(reader, value, path);
    SlotMode& m = entry.mode;
    o.ReadEnum("spinMode", m.spinMode, kSpinModes);
    o.Read("forcePlay", m.forcePlay);
    o.Read("costPerLine", m.costPerLine);
    o.Read("autoStopTime", m.autoStopTime);
    o.Read("spinStartDelay", m.spinStartDelay);
    o.Read("spinStopDelay", m.spinStopDelay);
    o.Read("reelMaxSpeed", m.reelMaxSpeed);
    o.Read("reelAccelerateTime", m.reelAccelerateTime);
    o.ReadEase("reelAccelerateEase", m.reelAccelerateEase);
    o.Read("reelStopTime", m.reelStopTime);
    o.Read("reelStopDistance", m.reelStopDistance);
    o.ReadEase("reelStopEase", m.reelStopEase);
    ReadArray(reader, o, "symbolSwaps", false, "a list of {\"from\", \"to\"} swaps",
              [&](const json& item, const std::string& p) {
                  Object swap(reader, item, p);
                  std::string from, to;
                  swap.Read("from", from, true);
                  swap.Read("to", to, true);
                  entry.swaps.emplace_back(from, to);
              });
    if (m.reelStopDistance < 1 || m.reelStopDistance > visibleRows)
        reader.Fail(o.PathOf("reelStopDistance"), "expected 1 to the visible row count (" +
                                                      std::to_string(visibleRows) + "), got " +
                                                      std::to_string(m.reelStopDistance));
    if (m.reelMaxSpeed <= 0.f) reader.Fail(o.PathOf("reelMaxSpeed"), "expected a speed above 0");
    if (m.costPerLine < 0) reader.Fail(o.PathOf("costPerLine"), "expected 0 or more");
}

void ReadTransition(JsonReader& reader, Object& parent, std::string_view key, EffectTransition& t) {
    const json* value = parent.Get(key);
    if (!value) return;
    Object o(reader, *value, parent.PathOf(key));
    o.Read("disableTransition", t.disableTransition);
    o.Read("duration", t.duration);
    o.Read("wait", t.wait);
    o.Read("fade", t.fade);
    o.ReadEase("fadeEase", t.fadeEase);
    o.Read("scale", t.scale);
    o.ReadEase("scaleEase", t.scaleEase);
    o.Read("rotation", t.rotation);
    o.ReadEase("rotationEase", t.rotationEase);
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
        i.ReadEnum("introType", intro.introType, kIntroTypes);
        i.Read("wait", intro.wait);
        i.Read("duration", intro.duration);
        i.Read("delay", intro.delay);
        i.Read("rotation", intro.rotation);
        i.ReadEase("rotationEase", intro.rotationEase);
        i.Read("vibrato", intro.vibrato);
        i.Read("elasticity", intro.elasticity);
    }
    if (const json* v = o.Get("lineSwitchEffect")) {
        Object l(reader, *v, o.PathOf("lineSwitchEffect"));
        l.Read("iconDuration", e.lineSwitchEffect.iconDuration);
        l.ReadEase("iconColorEase", e.lineSwitchEffect.iconColorEase);
        l.Read("pathDuration", e.lineSwitchEffect.pathDuration);
        l.ReadEase("pathColorEase", e.lineSwitchEffect.pathColorEase);
    }
    if (const json* v = o.Get("lineHitEffect")) {
        Object l(reader, *v, o.PathOf("lineHitEffect"));
        LineHitEffect& hit = e.lineHitEffect;
        l.Read("displayAsPlayback", hit.displayAsPlayback);
        l.Read("drawLine", hit.drawLine);
        l.Read("iconScale", hit.iconScale);
        l.ReadEase("iconScaleEase", hit.iconScaleEase);
        l.ReadEase("iconColorEase", hit.iconColorEase);
        l.ReadEase("pathColorEase", hit.pathColorEase);
    }
    ReadArray(reader, o, "symbolHitEffects", false, "a list of symbol hit effects",
              [&](const json& item, const std::string& p) {
                  Object h(reader, item, p);
                  MachineFile::HitEffectEntry effect;
                  SymbolHitEffect& s = effect.effect;
                  h.Read("id", s.id);
                  h.Read("ifChainsAtLeast", s.ifChainsAtLeast);
                  h.Read("ifSymbolMatches", effect.ifSymbolMatches);
                  h.Read("duration", s.duration);
                  h.Read("delay", s.delay);
                  h.Read("scale", s.scale);
                  h.ReadEase("scaleEase", s.scaleEase);
                  h.Read("rotation", s.rotation);
                  h.ReadEase("rotationEase", s.rotationEase);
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

// Cross-checks that need the whole file: names, strips, lines.
void CheckReferences(JsonReader& reader, const MachineFile& parsed) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < parsed.symbols.size(); ++i) {
        const std::string& name = parsed.symbols[i].name;
        if (!name.empty() && !names.insert(name).second)
            reader.Fail("/symbols/" + std::to_string(i) + "/name",
                        "expected a name no other symbol has, got \"" + name + "\" again");
    }
    auto known = [&](const std::string& path, const std::string& name) {
        if (!names.count(name)) reader.Fail(path, "expected the name of a symbol in /symbols, got \"" + name + "\"");
    };
    if (!parsed.defaultSymbol.empty()) known("/skin/defaultSymbol", parsed.defaultSymbol);

    const SlotConfig& c = parsed.config;
    if (static_cast<int>(parsed.strips.size()) != c.reelLength)
        reader.Fail("/reels", "expected " + std::to_string(c.reelLength) + " strips (config.reelLength), got " +
                                  std::to_string(parsed.strips.size()));
    for (std::size_t r = 0; r < parsed.strips.size(); ++r) {
        const std::string path = "/reels/" + std::to_string(r);
        const auto& strip = parsed.strips[r];
        if (static_cast<int>(strip.size()) < c.totalRows()) {
            reader.Fail(path, "expected a strip of at least the total rows including hidden ones (" +
                                  std::to_string(c.totalRows()) + "), got " + std::to_string(strip.size()) +
                                  " symbols");
        } else if (static_cast<int>(strip.size()) != c.symbolsPerReel) {
            reader.Fail(path, "expected " + std::to_string(c.symbolsPerReel) +
                                  " symbols (config.symbolsPerReel), got " + std::to_string(strip.size()));
        }
        for (std::size_t j = 0; j < strip.size(); ++j) known(path + "/" + std::to_string(j), strip[j]);
    }

    if (parsed.lines.empty()) reader.Fail("/lines", "expected at least one line");
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        const MachineFile::LineEntry& line = parsed.lines[i];
        const std::vector<int> rows = PathRows(line.path, line.row, line.loopMode, c.reelLength, 0);
        for (std::size_t reel = 0; reel < rows.size(); ++reel) {
            if (rows[reel] >= 0 && rows[reel] < c.rows) continue;
            reader.Fail("/lines/" + std::to_string(i),
                        "expected a path inside the " + std::to_string(c.rows) + " visible rows, but it reaches row " +
                            std::to_string(rows[reel]) + " on reel " + std::to_string(reel));
            break;
        }
    }
    const std::pair<const char*, const MachineFile::ModeEntry*> modes[] = {
        {"default", &parsed.defaultMode}, {"freeSpin", &parsed.freeSpinMode}, {"bonus", &parsed.bonusMode}};
    for (const auto& [key, mode] : modes)
        for (std::size_t i = 0; i < mode->swaps.size(); ++i) {
            const std::string path = std::string("/modes/") + key + "/symbolSwaps/" + std::to_string(i);
            known(path + "/from", mode->swaps[i].first);
            known(path + "/to", mode->swaps[i].second);
        }
    for (std::size_t i = 0; i < parsed.symbolHitEffects.size(); ++i)
        if (!parsed.symbolHitEffects[i].ifSymbolMatches.empty())
            known("/effects/symbolHitEffects/" + std::to_string(i) + "/ifSymbolMatches",
                  parsed.symbolHitEffects[i].ifSymbolMatches);
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace

MachineFile ParseMachineFile(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    MachineFile parsed;
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto cut = what.find("syntax error"); cut != std::string::npos) what = what.substr(cut);
        errors.push_back(source + ":" + LineAndColumn(text, e.byte ? e.byte - 1 : 0) + ": not valid JSON: " + what);
        return parsed;
    }
    JsonReader reader(source, errors);
    {
        Object root(reader, document, "");
        if (!root.valid()) return parsed;
        root.Read("name", parsed.name, true);
        if (const json* v = root.Get("config")) ReadConfig(reader, *v, "/config", parsed.config);
        if (const json* v = root.Get("layout")) ReadLayout(reader, *v, "/layout", parsed.layout);
        if (const json* v = root.Get("skin", true)) {
            Object skin(reader, *v, "/skin");
            skin.Read("defaultSymbol", parsed.defaultSymbol, true);
        }
        if (const json* v = root.Get("symbolManager")) {
            Object manager(reader, *v, "/symbolManager");
            manager.ReadEnum("sortMode", parsed.sortMode, kSortModes);
        }
        ReadArray(reader, root, "symbols", true, "a list of symbols", [&](const json& item, const std::string& path) {
            parsed.symbols.emplace_back();
            ReadSymbol(reader, item, path, parsed.symbols.back());
        });
        ReadArray(reader, root, "reels", true, "a list of strips, one list of symbol names per reel",
                  [&](const json& strip, const std::string& path) {
                      parsed.strips.emplace_back();
                      if (!strip.is_array()) {
                          reader.Expected(path, "a list of symbol names", strip);
                          return;
                      }
                      for (std::size_t j = 0; j < strip.size(); ++j) {
                          if (strip[j].is_string()) {
                              parsed.strips.back().push_back(strip[j].get<std::string>());
                          } else {
                              reader.Expected(path + "/" + std::to_string(j), "a symbol name", strip[j]);
                          }
                      }
                  });
        ReadArray(reader, root, "lines", true, "a list of lines", [&](const json& item, const std::string& path) {
            parsed.lines.emplace_back();
            ReadLine(reader, item, path, parsed.lines.back());
        });
        if (const json* v = root.Get("lineManager")) {
            Object manager(reader, *v, "/lineManager");
            ReadArray(reader, manager, "gradient", false, "a list of {\"time\", \"color\"} keys",
                      [&](const json& item, const std::string& path) {
                          Object key(reader, item, path);
                          ColorGradient::Key k;
                          key.Read("time", k.time, true);
                          key.ReadColor("color", k.color, true);
                          parsed.gradient.keys.push_back(k);
                      });
        }
        if (const json* v = root.Get("modes", true)) {
            Object modes(reader, *v, "/modes");
            const std::pair<const char*, MachineFile::ModeEntry*> all[] = {
                {"default", &parsed.defaultMode}, {"freeSpin", &parsed.freeSpinMode}, {"bonus", &parsed.bonusMode}};
            for (const auto& [key, mode] : all)
                if (const json* m = modes.Get(key, true))
                    ReadMode(reader, *m, modes.PathOf(key), *mode, parsed.config.rows);
        }
        if (const json* v = root.Get("effects")) ReadEffects(reader, *v, "/effects", parsed);
        if (const json* v = root.Get("debug")) ReadDebug(reader, *v, "/debug", parsed.debug);
    }
    if (reader.ok()) CheckReferences(reader, parsed);
    return parsed;
}

}  // namespace RavvelFramework
