#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace RavvelFramework {

class Ravvel;
class Symbol;

// One payline as the pay table draws it: its number, the visible row it
// takes on each reel (0 the top) and its colour, the one its badges wear.
struct PayTableLine {
    int number = 0;
    std::vector<int> rows;
    glm::vec4 color{1.f};
};

// A picture on a page with the cells beside it (chain, pay, chain, pay...).
struct PayTableEntry {
    const Symbol* symbol = nullptr;
    std::vector<std::string> cells;
};

// One page of the pay table, one topic each.
struct PayTablePage {
    // "pays", "lines", "wild", "scatter", "freeSpins", "bonus" or "custom".
    std::string topic;
    std::string title;
    std::vector<PayTableEntry> entries;
    // What the page explains, a line of text each.
    std::vector<std::string> texts;
    // On a lines page: the lines drawn on a grid of `reels` x `rows`.
    std::vector<PayTableLine> lines;
    int reels = 0;
    int rows = 0;
};

// What a game calls the pay table's topics. The custom symbol's meaning is
// the game's: it names the round it opens and says how that round pays.
struct PayTableTexts {
    std::string customTitle = "Custom";
    // The round a custom symbol opens, told in a line; "" for none.
    std::string customRound;
    // How the prizes of that round pay, after the prize's count: "× stake".
    std::string customPays = "× line bet";
};

// Above this many paylines the machine pays ways: a page says so instead of drawing each.
inline constexpr int kMostLinesDrawn = 40;
inline constexpr int kLinesPerPage = 20;

// The pages of the machine's pay table, from its loaded symbols, lines and
// modes: the pays, the paylines, then one page for each kind of special
// symbol it has (wild, scatter, free spins, bonus spins, the custom round).
// `customRound` is the machine a custom symbol's round plays on, if any:
// its symbols and pays go on the custom page.
std::vector<PayTablePage> PayTablePages(const Ravvel& machine, const PayTableTexts& texts = {},
                                        const Ravvel* customRound = nullptr);

// A symbol's name as a player reads it: "FreeSpin" is "Free Spin".
std::string PayTableName(const Symbol& symbol);

}  // namespace RavvelFramework
