/*
 * Checks how the skin catalogue is read from JSON, how its faults are reported and how a skin is
 * looked up. Most tests start from GoodSkin, change a field or two, turn the result into text and
 * hand it to Parse with the small name lists in kNames, so they need no files or assets. A faulty
 * skin costs one error line and its own place in the list, while the skins around it stay. Load is
 * tried on paths that cannot give a catalogue, and the last test holds the shipped catalogue
 * against the real assets.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/skins/skin_catalogue.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A few names of each kind, as a test game would have them.
const SkinNames kNames{{"cherry", "lemon", "grape", "bell", "bar", "seven", "wild", "bonus", "freespin", "logo",
                        "panel", "background", "reel_back", "line_badge", "symbol_border"},
                       {"Lobster", "Comfortaa"},
                       {"bgm", "bgm_ocean"}};

// The valid starting point: it has every required key, and each picture, sound and font in it is
// listed in kNames. Optional keys are left out. A test that changes one thing can therefore expect
// an error about that thing alone.
json GoodSkin(const std::string& name) {
    return {{"name", name},
            {"Cost", 100},
            {"Level", 2},
            {"BetList", {5, 10, 50}},
            {"BGM", "bgm"},
            {"Symbol1", "cherry"},
            {"Symbol2", "lemon"},
            {"Symbol3", "grape"},
            {"Symbol4", "bell"},
            {"Symbol5", "bar"},
            {"Symbol6", "seven"},
            {"SymbolWild", "wild"},
            {"SymbolBonus", "bonus"},
            {"SymbolFreeSpin", "freespin"},
            {"LevelLogo", "logo"},
            {"BetBG1", "panel"},
            {"MainBG", "background"},
            {"SmallBG", "reel_back"},
            {"LineNumberHighlights", "line_badge"},
            {"SymbolHighlights", "symbol_border"},
            {"SkinFont", "Lobster"}};
}

// Keeps the catalogue's order, so comparing the result checks both which skins were kept and where
// they stand.
std::vector<std::string> Names(const SkinCatalogue& catalogue) {
    std::vector<std::string> names;
    for (const CatalogueSkin& skin : catalogue.skins) names.push_back(skin.name);
    return names;
}

TEST(SkinCatalogue, ReadsEveryFieldOfAGoodSkin) {
    json skin = GoodSkin("Ocean");
    skin["UNLOCKED"] = true;
    skin["BGM"] = "bgm_ocean";
    skin["SpinButton"] = "panel";
    // The inner braces make a list of one skin. Going through dump means that Parse gets text, as
    // it would from a file.
    const SkinCatalogue catalogue = SkinCatalogue::Parse(json{{"skins", {skin}}}.dump(), "skins.json", kNames);
    ASSERT_EQ(catalogue.errors, std::vector<std::string>{});
    // An ASSERT, because the next line takes the first element.
    ASSERT_EQ(catalogue.skins.size(), 1u);
    const SkinSetup& s = catalogue.skins[0].skin;
    EXPECT_TRUE(s.UNLOCKED);
    EXPECT_EQ(s.Cost, 100);
    EXPECT_EQ(s.Level, 2);
    EXPECT_EQ(s.BetList, (std::vector<int>{5, 10, 50}));
    EXPECT_EQ(s.BGM, "bgm_ocean");
    EXPECT_EQ(s.Symbol1, "cherry");
    EXPECT_EQ(s.SymbolFreeSpin, "freespin");
    EXPECT_EQ(s.LevelLogo, "logo");
    EXPECT_EQ(s.BetBG1, "panel");
    EXPECT_EQ(s.SpinButton, "panel");
    EXPECT_EQ(s.Paytable, "") << "a carried picture may be left out";
    EXPECT_EQ(s.SymbolHighlights, "symbol_border");
    EXPECT_EQ(s.SkinFont, "Lobster");
    // Left out, the unlock terms take the defaults.
    skin.erase("Cost");
    skin.erase("Level");
    skin.erase("UNLOCKED");
    // A copy, not a reference: the catalogue is a temporary and is gone at the end of this line.
    // If the skin had been dropped, at(0) would throw and fail the test.
    const SkinSetup d = SkinCatalogue::Parse(json{{"skins", {skin}}}.dump(), "skins.json", kNames).skins.at(0).skin;
    EXPECT_FALSE(d.UNLOCKED);
    // A skin without terms is locked and dear, so forgetting them does not give it away.
    EXPECT_EQ(d.Cost, 10000);
    EXPECT_EQ(d.Level, 20);
}

// Each fault: one line naming the file, the skin, the field and what was
// expected; the faulty skin is left out and the good one after it stays first.
TEST(SkinCatalogue, EachFaultIsOneLineAndDropsItsSkin) {
    // The start shared by faults inside skin A. The rest is a path with positions counted from 0,
    // so "BetList/1" is the second bet. A fault that leaves the skin without a usable name has the
    // path alone.
    const std::string a = "skins.json: skin \"A\": /skins/0/";
    struct Case {
        const char* what;
        std::function<void(json&)> change;  // on {"skins": [A, B]}
        std::string error;
        std::vector<std::string> kept;
    };
    // Nearly all the changes break A and leave B as the survivor. For a repeated name it is the
    // later skin that goes, so A stays; without a usable list nothing is kept.
    const Case cases[] = {
        {"empty bet list",
         [](json& c) { c["skins"][0]["BetList"] = json::array(); },
         a + "BetList: expected a list of at least one bet, got []",
         {"B"}},
        {"a bet of 0",
         [](json& c) {
             c["skins"][0]["BetList"] = {5, 0, 50};
         },
         a + "BetList/1: expected a bet: a whole number above 0, got 0",
         {"B"}},
        {"a negative bet",
         [](json& c) { c["skins"][0]["BetList"] = {-5}; },
         a + "BetList/0: expected a bet: a whole number above 0, got -5",
         {"B"}},
        {"a bet as text",
         [](json& c) { c["skins"][0]["BetList"] = {"5"}; },
         a + "BetList/0: expected a bet: a whole number above 0, got \"5\"",
         {"B"}},
        {"bets not rising",
         [](json& c) {
             // Each bet is compared with the one before it: 50 is above 5, but 10 is not above 50,
             // so the fault lies at position 2 and names 50.
             c["skins"][0]["BetList"] = {5, 50, 10};
         },
         a + "BetList/2: expected a bet above the one before it (50), got 10",
         {"B"}},
        {"a bet repeated",
         [](json& c) {
             // Equal is not enough; the bets must rise strictly.
             c["skins"][0]["BetList"] = {5, 5};
         },
         a + "BetList/1: expected a bet above the one before it (5), got 5",
         {"B"}},
        {"negative cost",
         [](json& c) { c["skins"][0]["Cost"] = -1; },
         a + "Cost: expected a whole number from 0 to 2147483647, got -1",
         {"B"}},
        {"level 0",
         [](json& c) { c["skins"][0]["Level"] = 0; },
         a + "Level: expected a whole number from 1 to 2147483647, got 0",
         {"B"}},
        {"a missing picture",
         [](json& c) { c["skins"][0].erase("Symbol3"); },
         a + "Symbol3: missing; this key is required",
         {"B"}},
        {"an unknown picture",
         [](json& c) { c["skins"][0]["MainBG"] = "ocean_background"; },
         a + "MainBG: expected a picture of the assets (an SVG or PNG file's stem such as \"cherry\"), got "
             "\"ocean_background\"",
         {"B"}},
        {"an unknown carried picture",
         [](json& c) { c["skins"][0]["BetBG2"] = "nowhere"; },
         a + "BetBG2: expected a picture of the assets (an SVG or PNG file's stem such as \"cherry\"), got "
             "\"nowhere\"",
         {"B"}},
        {"an unknown font",
         [](json& c) { c["skins"][0]["SkinFont"] = "Comic Sans"; },
         a + "SkinFont: expected one of the font families Comfortaa, Lobster, got \"Comic Sans\"",
         {"B"}},
        {"a missing font",
         [](json& c) { c["skins"][0].erase("SkinFont"); },
         a + "SkinFont: missing; this key is required",
         {"B"}},
        {"unknown music",
         [](json& c) { c["skins"][0]["BGM"] = "bgm_jazz"; },
         a + "BGM: expected a sound slot of the machine such as \"bgm\", got \"bgm_jazz\"",
         {"B"}},
        {"a misspelt key",
         [](json& c) { c["skins"][0]["Colour"] = "red"; },
         a + "Colour: unknown key; expected name, UNLOCKED, Cost, Level, BetList, BGM, Symbol1, Symbol2, Symbol3, "
             "Symbol4, Symbol5, Symbol6, SymbolWild, SymbolBonus, SymbolFreeSpin, LevelLogo, BetBG1, MainBG, SmallBG, "
             "LineNumberHighlights, SymbolHighlights, SpinButton, Paytable, BetBG1UpArrow, BetBG1DownArrow, BetBG2, "
             "BetBG2UpArrow, BetBG2DownArrow, Cabinet or SkinFont",
         {"B"}},
        {"an empty name",
         [](json& c) { c["skins"][0]["name"] = ""; },
         "skins.json: /skins/0/name: expected a skin name, got \"\"",
         {"B"}},
        {"no name",
         [](json& c) { c["skins"][0].erase("name"); },
         "skins.json: /skins/0/name: missing; this key is required",
         {"B"}},
        {"a skin that is not an object",
         [](json& c) { c["skins"][0] = 5; },
         "skins.json: /skins/0: expected an object, got 5",
         {"B"}},
        {"a name given twice",
         [](json& c) { c["skins"][1]["name"] = "A"; },
         "skins.json: skin \"A\": /skins/1/name: expected a name no other skin has, got \"A\" again (first at "
         "/skins/0)",
         {"A"}},
        {"no skins",
         [](json& c) { c["skins"] = json::array(); },
         "skins.json: /skins: expected a list of at least one skin, got []",
         {}},
        {"no skin list",
         [](json& c) {
             // Replaces the whole document, not one skin. Two faults follow, the missing "skins"
             // and the unknown "skin", and the missing list has to come first.
             c = {{"skin", json::array()}};
         },
         "skins.json: /skins: missing; this key is required",
         {}},
    };
    for (const Case& test : cases) {
        // Built anew for each case, so that one case's damage does not carry over into the next.
        json catalogue = {{"skins", {GoodSkin("A"), GoodSkin("B")}}};
        test.change(catalogue);
        const SkinCatalogue loaded = SkinCatalogue::Parse(catalogue.dump(), "skins.json", kNames);
        EXPECT_EQ(Names(loaded), test.kept) << test.what;
        // Stops before errors[0] is read if Parse found no fault at all.
        ASSERT_GE(loaded.errors.size(), 1u) << test.what;
        EXPECT_EQ(loaded.errors[0], test.error) << test.what;
        // The top level's own key fault comes with the missing list.
        if (std::string(test.what) != "no skin list") {
            // One fault must give one line, without further errors that merely follow from it.
            EXPECT_EQ(loaded.errors.size(), 1u) << test.what;
        }
    }
}

TEST(SkinCatalogue, WithoutRequiredArtOnlyEmptyPictureAndMusicNamesAreFaults) {
    // A copy, since kNames is const and shared by the other tests.
    SkinNames names = kNames;
    names.requireArt = false;
    json skin = GoodSkin("A");
    skin["Symbol1"] = "not_drawn_yet";
    skin["BGM"] = "bgm_not_made_yet";
    // Neither name is in the lists, yet both pass: with requireArt off, pictures and music need a
    // name but not a file.
    SkinCatalogue catalogue = SkinCatalogue::Parse(json{{"skins", {skin}}}.dump(), "skins.json", names);
    EXPECT_EQ(catalogue.errors, std::vector<std::string>{});
    ASSERT_EQ(catalogue.skins.size(), 1u);
    EXPECT_EQ(catalogue.skins[0].skin.Symbol1, "not_drawn_yet");
    skin["Symbol1"] = "";
    skin["SkinFont"] = "Comic Sans";
    catalogue = SkinCatalogue::Parse(json{{"skins", {skin}}}.dump(), "skins.json", names);
    EXPECT_TRUE(catalogue.skins.empty());
    // Two and not three: the unknown music set above is still in the skin and still accepted.
    // Fonts are checked against the list either way.
    EXPECT_EQ(catalogue.errors.size(), 2u) << "the empty picture and the unknown font";
}

TEST(SkinCatalogue, TextThatIsNotJsonIsOneLineWithItsPlace) {
    // The second line is two spaces and then {"name": }, which puts the closing brace at column
    // 12. It stands where a value should be, hence the place 2:12 expected below.
    const SkinCatalogue catalogue = SkinCatalogue::Parse("{\"skins\": [\n  {\"name\": }\n]}", "skins.json", kNames);
    EXPECT_TRUE(catalogue.skins.empty());
    ASSERT_EQ(catalogue.errors.size(), 1u);
    // Only the start is compared, because what follows the last colon is the parser's own wording.
    EXPECT_EQ(catalogue.errors[0].rfind("skins.json:2:12: not valid JSON: ", 0), 0u) << catalogue.errors[0];
}

TEST(SkinCatalogue, AFileThatCannotBeReadIsOneLine) {
    // Three different failures: no such file, a folder in place of a file, and a file without an
    // end. Reading /dev/zero to its end would not finish, so the limit has to stop the read
    // itself.
    const std::pair<fs::path, std::string> cases[] = {
        {"/nonexistent/skins.json", ": cannot read the skin catalogue"},
        {TESK_SOURCE_DIR, ": is a folder; expected a skin catalogue"},
        {"/dev/zero", ": expected a skin catalogue of at most 1 MiB, got a larger file"},
    };
    for (const auto& [file, line] : cases) {
        const SkinCatalogue catalogue = SkinCatalogue::Load(file, kNames);
        EXPECT_TRUE(catalogue.skins.empty());
        // The line opens with the path as it was passed in, and it must be the only one.
        EXPECT_EQ(catalogue.errors, std::vector<std::string>{file.string() + line});
    }
}

TEST(SkinCatalogue, FindsASkinByNameOrNumberFromOne) {
    const SkinCatalogue catalogue =
        SkinCatalogue::Parse(json{{"skins", {GoodSkin("A"), GoodSkin("B")}}}.dump(), "skins.json", kNames);
    // Names match exactly, so "b" does not find "B". Numbers run from 1 to the count of skins,
    // which rules out "0", "3" and "-1", and the text must be a number to its end, which rules out
    // "2x".
    const std::pair<const char*, const char*> cases[] = {
        {"A", "A"},     {"B", "B"},      {"1", "A"},     {"2", "B"},    {"0", nullptr},
        {"3", nullptr}, {"-1", nullptr}, {"b", nullptr}, {"", nullptr}, {"2x", nullptr}};
    for (const auto& [asked, found] : cases) {
        const CatalogueSkin* skin = catalogue.Find(asked);
        // Find returns null when nothing matches. Both sides turn null into "(none)", so a
        // mismatch prints readable text and no null is dereferenced.
        EXPECT_EQ(skin ? skin->name : "(none)", found ? found : "(none)") << asked;
    }
    // The numbers listed are the ones Find accepts, so a choice can be typed back as it is shown.
    EXPECT_EQ(catalogue.Choices(), "1 \"A\", 2 \"B\"");
}

// The shipped catalogue against the game's names. Its skins, their pictures
// and music come from the catalogue itself (the game opens a skin whatever
// art has landed), so a new skin needs no edit here.
TEST(SkinCatalogue, TheShippedCatalogueOpensTeskClassicFirstAndRisesInCostAndLevel) {
    const fs::path file = fs::path(TESK_SOURCE_DIR) / "data" / "skins.json";
    const SkinNames game = SkinNames::Game(fs::path(TESK_SOURCE_DIR) / "assets");
    // Two sets of names for the same file: the lenient one reads all skins whether or not their
    // art is there, and the strict one is kept for the comparison at the end.
    SkinNames lenient = game;
    lenient.requireArt = false;
    const SkinCatalogue catalogue = SkinCatalogue::Load(file, lenient);
    // Even the lenient reading checks fonts, bets, keys and repeated names, so the shipped file
    // must be free of those faults.
    EXPECT_EQ(catalogue.errors, std::vector<std::string>{});
    ASSERT_FALSE(catalogue.skins.empty());
    EXPECT_EQ(catalogue.skins[0].name, "Tesk Classic");
    const SkinSetup& classic = catalogue.skins[0].skin;
    EXPECT_TRUE(classic.UNLOCKED);
    EXPECT_EQ(classic.Cost, 0);
    EXPECT_EQ(classic.Level, 1);
    EXPECT_EQ(classic.BetList, (std::vector<int>{1, 2, 5, 10, 20, 50, 100}));
    // Starts at the second skin, since each is compared with its neighbour before it. The first is
    // the only one that may be unlocked; equal costs or levels count as a fault too.
    for (std::size_t i = 1; i < catalogue.skins.size(); ++i) {
        const SkinSetup& before = catalogue.skins[i - 1].skin;
        const SkinSetup& skin = catalogue.skins[i].skin;
        EXPECT_FALSE(skin.UNLOCKED) << catalogue.skins[i].name;
        EXPECT_GT(skin.Cost, before.Cost) << catalogue.skins[i].name;
        EXPECT_GT(skin.Level, before.Level) << catalogue.skins[i].name;
    }
    // A skin's art lands whole: once one of its pictures is in the assets, all
    // are, and a skin whose art and music have landed opens with the art required.
    std::vector<std::string> drawn;
    for (const CatalogueSkin& entry : catalogue.skins) {
        const SkinSetup& s = entry.skin;
        // Counts the fifteen required pictures found in the assets. Optional ones such as
        // SpinButton are not counted, so they may be missing without making a skin look half
        // drawn.
        int present = 0;
        for (const std::string* picture : {&s.Symbol1, &s.Symbol2, &s.Symbol3, &s.Symbol4, &s.Symbol5, &s.Symbol6,
                                           &s.SymbolWild, &s.SymbolBonus, &s.SymbolFreeSpin, &s.LevelLogo, &s.BetBG1,
                                           &s.MainBG, &s.SmallBG, &s.LineNumberHighlights, &s.SymbolHighlights})
            present += static_cast<int>(game.pictures.count(*picture));
        EXPECT_TRUE(present == 0 || present == 15) << entry.name << ": " << present << " of 15 pictures";
        // Complete pictures are not enough: the skin's music and its cabinet picture must be there
        // as well. The cabinet is read from the catalogue entry, not from the setup inside it.
        if (present == 15 && game.music.count(s.BGM) && game.pictures.count(entry.cabinet)) drawn.push_back(entry.name);
    }
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0], "Tesk Classic") << "drawn in what the game has";
    // The strict reading drops each skin whose art is missing, so what it keeps must be the very
    // list worked out by hand above, in the same order.
    EXPECT_EQ(Names(SkinCatalogue::Load(file, game)), drawn);
}

}  // namespace
