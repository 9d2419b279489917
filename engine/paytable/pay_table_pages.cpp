/*
 * Builds the text and picture pages of the pay table from a loaded machine, without changing it.
 * PayTablePages bundles its arguments and runs the topic makers in a fixed order, joining whatever
 * each returns. A maker picks its symbols by match or pay type, adds a picture entry for each, and
 * words the rules as lines of text; it returns nothing when the machine lacks its topic. Entries
 * keep plain pointers to the symbols, so the pages must not outlive the machines they describe.
 */
#include "engine/paytable/pay_table_pages.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "platform/ui/text.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/lines/line_path.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_cells.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

namespace {

using Symbols = std::vector<const Symbol*>;

// Borrows everything it holds, so it must not outlast the PayTablePages call that creates it.
struct Machine {
    const Ravvel& slot;
    const PayTableTexts& texts;
    const Ravvel* customRound;
    int reels() const { return static_cast<int>(slot.reels.size()); }
    // Keeps the symbol manager's order, which is therefore the order of entries and names on every
    // page. Without a manager the result is empty, and the makers that require a symbol then give
    // no page.
    Symbols Where(const std::function<bool(const Symbol&)>& keep) const {
        Symbols found;
        if (slot.symbolManager)
            for (const Symbol* s : slot.symbolManager->symbols)
                if (keep(*s)) found.push_back(s);
        return found;
    }
};

// "A, B and C".
std::string Listed(const Symbols& symbols) {
    std::string text;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i > 0) text += i + 1 == symbols.size() ? " and " : ", ";
        text += PayTableName(*symbols[i]);
    }
    return text;
}

// What `count` or more of a symbol give, one phrase a count; counts that
// give the same as the one before are folded into "3 or more".
std::vector<std::pair<std::string, int>> Counts(const Symbol& symbol, int reels) {
    std::vector<std::pair<std::string, int>> counts;
    // A minimum below 1 marks a symbol that has no winning count. A minimum above the reel count
    // also gives an empty list, since the loop below never runs.
    if (symbol.minChains < 1) return counts;
    int from = symbol.minChains;
    for (int c = symbol.minChains; c <= reels; ++c) {
        const int amount = symbol.GetPayAmount(c);
        // Closes a run of equal amounts. The test for the final reel comes first, so the amount
        // for more symbols than there are reels is never asked.
        const bool last = c == reels || symbol.GetPayAmount(c + 1) != amount;
        if (!last) continue;
        // With a minimum of 3 on 5 reels, amounts 10, 10, 20 give "3 to 4" for 10 and "5" for 20,
        // while 10, 10, 10 give the single phrase "3 or more".
        counts.emplace_back(c == from ? std::to_string(c)
                            : c == reels ? fmt::format("{} or more", from)
                                         : fmt::format("{} to {}", from, c),
                            amount);
        from = c + 1;
    }
    return counts;
}

PayTableEntry Entry(const Symbol& symbol, int reels) {
    PayTableEntry entry{&symbol, {}};
    // Only symbols that pay normally get cells. Others show the picture alone, and the page's
    // texts tell what they give.
    if (symbol.payType == PayType::Normal) entry.cells = PayTableCells(symbol, reels);
    return entry;
}

PayTablePage Page(std::string topic, std::string title) {
    PayTablePage page;
    page.topic = std::move(topic);
    page.title = std::move(title);
    return page;
}

std::vector<PayTablePage> PaysPage(const Machine& m) {
    PayTablePage page = Page("pays", "Pays");
    // Every symbol is listed, special ones included, so this page exists even when no other topic
    // applies.
    for (const Symbol* s : m.Where([](const Symbol&) { return true; })) page.entries.push_back(Entry(*s, m.reels()));
    page.texts.push_back("Line wins pay the amount shown times the line bet");
    return {page};
}

// The number on the line's own label wins, so the page agrees with what the machine displays;
// otherwise it is the position counted from 1.
int LineNumber(const Line& line, int index) {
    if (line.textIndex) {
        const std::string& shown = line.textIndex->text;
        // The empty check matters: all_of accepts an empty string, and stoi would then throw. A
        // label with anything but digits falls back to the position.
        if (!shown.empty() && std::all_of(shown.begin(), shown.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::stoi(shown);
    }
    return index + 1;
}

std::vector<PayTablePage> LinePages(const Machine& m) {
    const LineManager* manager = m.slot.lineManager;
    if (!manager || manager->lines.empty()) return {};
    const int count = static_cast<int>(manager->lines.size());
    // The config flag alone decides this, not the number of lines. Lines, reels and rows stay at
    // their defaults here, so such a page has no grid to draw.
    if (m.slot.config.alternativeLineCheck) {
        PayTablePage page = Page("lines", fmt::format("{} Ways", count));
        page.texts.push_back(fmt::format("Every one of the {} ways across the reels pays", count));
        page.texts.push_back("A win runs from the first reel, a symbol on each reel after it");
        return {page};
    }
    std::vector<PayTablePage> pages;
    // With 20 lines a page, 45 lines make three pages: 1 to 20, 21 to 40 and 41 to 45.
    for (int first = 0; first < count; first += kLinesPerPage) {
        const int last = std::min(first + kLinesPerPage, count);
        // A single page is titled by its total, such as "20 Paylines" or "1 Payline"; several are
        // titled by range. The range counts positions, whereas the number on each line may come
        // from its label.
        PayTablePage page = Page("lines", count <= kLinesPerPage ? fmt::format("{} Payline{}", count, count == 1 ? "" : "s")
                                                                 : fmt::format("Paylines {} to {}", first + 1, last));
        page.reels = m.reels();
        page.rows = m.slot.config.rows;
        for (int i = first; i < last; ++i) {
            const Line& line = *manager->lines[static_cast<std::size_t>(i)];
            page.lines.push_back({LineNumber(line, i),
                                  PathRows(line._path, line.row, line.pathLoopMode, m.reels(), 0),
                                  manager->gradientColor.Evaluate(line.gradientPosition())});
        }
        page.texts.push_back("A win runs along a payline from the first reel on the left");
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<PayTablePage> WildPage(const Machine& m) {
    const Symbols wilds = m.Where([](const Symbol& s) { return s.matchType == MatchType::Wild; });
    if (wilds.empty()) return {};
    // Scatters are gathered by match type whatever they pay, since each of them is an exception to
    // the wild's substitution.
    const Symbols apart = m.Where([](const Symbol& s) { return s.matchType == MatchType::Scatter; });
    PayTablePage page = Page("wild", "Wild");
    for (const Symbol* s : wilds) page.entries.push_back(Entry(*s, m.reels()));
    page.texts.push_back(fmt::format("{} stands in for every paying symbol on a line", Listed(wilds)));
    // Starts in lower case because it carries on the sentence of the text before it.
    if (!apart.empty()) page.texts.push_back(fmt::format("but not for {}", Listed(apart)));
    // A wild without a minimum count has no win of its own, so it gets no line about paying.
    for (const Symbol* s : wilds)
        if (s->minChains > 0)
            page.texts.push_back(fmt::format("A line of {} pays as shown, times the line bet", PayTableName(*s)));
    return {page};
}

std::vector<PayTablePage> ScatterPage(const Machine& m) {
    // Scatters that award spins or a custom round are left out; the pages that select by pay type
    // cover those.
    const Symbols scatters = m.Where([](const Symbol& s) {
        return s.matchType == MatchType::Scatter && s.payType == PayType::Normal && s.minChains > 0;
    });
    if (scatters.empty()) return {};
    PayTablePage page = Page("scatter", "Scatter");
    for (const Symbol* s : scatters) {
        page.entries.push_back(Entry(*s, m.reels()));
        page.texts.push_back(fmt::format("{} pays anywhere on the reels, on no line", PayTableName(*s)));
        for (const auto& [count, amount] : Counts(*s, m.reels()))
            page.texts.push_back(fmt::format("{} anywhere: {} × line bet", count, amount));
    }
    return {page};
}

// A symbol that a mode swaps for another is taken as absent during that mode, so ModePage does not
// promise that it wins further rounds there.
bool SwappedAway(const Symbol& symbol, const SlotMode& mode) {
    return std::any_of(mode.symbolSwaps.begin(), mode.symbolSwaps.end(),
                       [&](const SymbolSwapper& swap) { return swap.from == &symbol; });
}

// A page for the symbols that win rounds of a mode: how many each count gives.
std::vector<PayTablePage> ModePage(const Machine& m, PayType type, const SlotMode& mode, const char* topic,
                                   const char* title, const char* rounds) {
    // Selected by pay type alone, so the symbol need not be a scatter to appear here.
    const Symbols symbols = m.Where([type](const Symbol& s) { return s.payType == type && s.minChains > 0; });
    if (symbols.empty()) return {};
    PayTablePage page = Page(topic, title);
    for (const Symbol* s : symbols) {
        page.entries.push_back(Entry(*s, m.reels()));
        for (const auto& [count, amount] : Counts(*s, m.reels()))
            page.texts.push_back(fmt::format("{} {} anywhere: {} {}", count, PayTableName(*s), amount, rounds));
    }
    page.texts.push_back(mode.costPerLine == 0 ? std::string("They play for free at the bet and lines that won them")
                                               : std::string("They play at the bet and lines that won them"));
    for (const Symbol* s : symbols)
        if (!SwappedAway(*s, mode))
            page.texts.push_back(fmt::format("{} symbols during {} win more {}", PayTableName(*s), rounds, rounds));
    // The closing sentence can name just one result, so it gathers only swaps that share the first
    // swap's target. Swaps A to W, B to W and C to X give "every A and B turns W", and C is not
    // mentioned.
    Symbols from;
    for (const SymbolSwapper& swap : mode.symbolSwaps)
        if (swap.from && swap.to && swap.to == mode.symbolSwaps.front().to) from.push_back(swap.from);
    // Testing the list first also guards front(): a name in it means the mode has at least one
    // swap.
    if (!from.empty() && mode.symbolSwaps.front().to)
        page.texts.push_back(fmt::format("During {} every {} turns {}", rounds, Listed(from),
                                         PayTableName(*mode.symbolSwaps.front().to)));
    return {page};
}

std::vector<PayTablePage> FreeSpinPage(const Machine& m) {
    return ModePage(m, PayType::FreesSpin, m.slot.modes.freeSpinMode, "freeSpins", "Free Spins", "free spins");
}

std::vector<PayTablePage> BonusPage(const Machine& m) {
    return ModePage(m, PayType::Bonus, m.slot.modes.bonusMode, "bonus", "Bonus Spins", "bonus spins");
}

std::vector<PayTablePage> CustomPage(const Machine& m) {
    const Symbols symbols = m.Where([](const Symbol& s) { return s.payType == PayType::Custom && s.minChains > 0; });
    if (symbols.empty()) return {};
    const std::string& title = m.texts.customTitle;
    PayTablePage page = Page("custom", title);
    for (const Symbol* s : symbols) {
        page.entries.push_back(Entry(*s, m.reels()));
        for (const auto& [count, amount] : Counts(*s, m.reels()))
            page.texts.push_back(fmt::format("{} {} anywhere open the {}", count, PayTableName(*s), title));
    }
    // The game's own line about the round is optional; an empty one would otherwise add a blank
    // text.
    if (!m.texts.customRound.empty()) page.texts.push_back(m.texts.customRound);
    if (m.customRound && m.customRound->symbolManager) {
        // Its reels need not be laid out yet: the file's count stands.
        const int reels = m.customRound->config.reelLength;
        for (const Symbol* s : m.customRound->symbolManager->symbols)
            if (s->payType == PayType::Normal && s->minChains > 0) {
                // Prizes are counted against the round's reels, not the main machine's, because
                // the two may differ in number. A symbol that yields no cells is dropped instead
                // of showing a bare picture.
                PayTableEntry prize = Entry(*s, reels);
                if (!prize.cells.empty()) page.entries.push_back(std::move(prize));
            }
        page.texts.push_back(fmt::format("Its wins pay the amount shown {}", m.texts.customPays));
    }
    return {page};
}

// The topics in the order the pages come.
using PageMaker = std::vector<PayTablePage> (*)(const Machine&);
// This order is the page order, and a new topic appears only once its maker is listed here. Makers
// return a vector because a topic may need no page, one, or several.
constexpr PageMaker kTopics[] = {PaysPage, LinePages, WildPage, ScatterPage, FreeSpinPage, BonusPage, CustomPage};

}  // namespace

std::string PayTableName(const Symbol& symbol) {
    const std::string& name = symbol.name();
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A space goes in only where a capital follows a lower-case letter, so "BAR" and "Lucky7"
        // stay whole. The unsigned char casts keep the character tests defined for bytes above
        // 127.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) shown += ' ';
        shown += name[i];
    }
    return shown;
}

std::vector<PayTablePage> PayTablePages(const Ravvel& machine, const PayTableTexts& texts, const Ravvel* customRound) {
    const Machine m{machine, texts, customRound};
    std::vector<PayTablePage> pages;
    // Each returned vector lives until its inner loop ends, so its pages can be moved out instead
    // of copied.
    for (PageMaker make : kTopics)
        for (PayTablePage& page : make(m)) pages.push_back(std::move(page));
    return pages;
}

}  // namespace RavvelFramework
