#pragma once

#include <string>
#include <string_view>
#include <vector>

// What makes one machine of the lobby look like itself in the one machine
// scene, and what it takes to open it. Sprites are picture names of the
// assets, `BGM` a sound slot name, `SkinFont` a font family name.
struct SkinSetup {
    bool UNLOCKED = false;
    int Cost = 10000;
    int Level = 20;
    // The bets in the order the bet buttons step through them; the first is the starting bet.
    std::vector<int> BetList;
    std::string BGM;
    std::string Symbol1;
    std::string Symbol2;
    std::string Symbol3;
    std::string Symbol4;
    std::string Symbol5;
    std::string Symbol6;
    std::string SymbolWild;
    std::string SymbolBonus;
    std::string SymbolFreeSpin;
    std::string LevelLogo;
    // Carried, not applied.
    std::string SpinButton;
    std::string Paytable;
    // The free-spin background.
    std::string BetBG1;
    // Carried, not applied.
    std::string BetBG1UpArrow;
    std::string BetBG1DownArrow;
    std::string BetBG2;
    std::string BetBG2UpArrow;
    std::string BetBG2DownArrow;
    std::string MainBG;
    std::string SmallBG;
    std::string LineNumberHighlights;
    // The cell border and the cell highlight.
    std::string SymbolHighlights;
    std::string SkinFont;
};

// The skin of the machine opened last, for the whole process: written as a
// machine opens, read by the machine scene's ledger and skin builder, kept
// when the player goes back to the lobby. Empty until a machine is chosen.
struct MACHINE_SELECTED {
    // The skin's name in the catalogue: what the machine's owed rounds are kept under.
    static inline std::string Name;
    static inline SkinSetup Skin;

    // Holds a copy of `skin` and makes its first bet the starting bet
    // of the next machine ledger; call it before the "Machine" scene loads.
    // A skin without bets empties the holder: no machine chosen, bet 1.
    static void Select(const SkinSetup& skin, std::string_view name = {});
    // A machine was chosen: the holder has a bet list.
    static bool held() { return !Skin.BetList.empty(); }
};
