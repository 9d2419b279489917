#include "shell/skins/skin_setup.h"

void MACHINE_SELECTED::Select(const SkinSetup& skin, std::string_view name) {
    Name = name;
    BGM = skin.BGM;
    BetList = skin.BetList;
    Symbol1 = skin.Symbol1;
    Symbol2 = skin.Symbol2;
    Symbol3 = skin.Symbol3;
    Symbol4 = skin.Symbol4;
    Symbol5 = skin.Symbol5;
    Symbol6 = skin.Symbol6;
    SymbolWild = skin.SymbolWild;
    SymbolBonus = skin.SymbolBonus;
    SymbolFreeSpin = skin.SymbolFreeSpin;
    LevelLogo = skin.LevelLogo;
    MainBG = skin.MainBG;
    SmallBG = skin.SmallBG;
    SpinButton = skin.SpinButton;
    Paytable = skin.Paytable;
    BetBG1 = skin.BetBG1;
    BetBG1UpArrow = skin.BetBG1UpArrow;
    BetBG1DownArrow = skin.BetBG1DownArrow;
    BetBG2 = skin.BetBG2;
    BetBG2UpArrow = skin.BetBG2UpArrow;
    BetBG2DownArrow = skin.BetBG2DownArrow;
    LineNumberHighlights = skin.LineNumberHighlights;
    SymbolHighlights = skin.SymbolHighlights;
    SkinFont = skin.SkinFont;
}
