/*
 * Lays out the content of one pay table page on the board: small payline grids, a row of symbol
 * pictures with chain and payout beside them, or text alone. LayOutPayTableTopic picks the layout
 * by the topic's name from a table, and each layout ends in Texts, which writes the lines below.
 * Positions are centres measured from the board's lower left corner, so rows run down as y falls.
 * Just the symbol layout adds to the picture list that PayTablePager repaints.
 */
#include "themed/view/pay_table_topics.h"

#include <string>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/symbols/symbol.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::Transform;
using RavvelFramework::PayTablePage;

// Half of the board's 1560 width.
constexpr float kMiddle = 780.f;
constexpr glm::vec4 kCellOff{1.f, 1.f, 1.f, 0.14f};
constexpr glm::vec4 kBadgeNumber{0.12f, 0.04f, 0.1f, 1.f};

// The lines of text under the content, from `top` down.
void Texts(Platform::World& world, Transform& page, const PayTablePage& content, float top, float step) {
    // y is the middle of a line; each box is one step high, so the lines touch without
    // overlapping.
    float y = top;
    for (std::size_t i = 0; i < content.texts.size(); ++i, y -= step)
        AddText(Place(world, "Text Pay Table " + std::to_string(i + 1), page, {kMiddle, y}, {1480.f, step}),
                "Bebas Neue Bold", 40, i == 0 ? kGold : kWhite, content.texts[i]);
}

// A payline: its badge in its colour with its number, beside a grid of the
// machine's cells with those it runs through lit in that colour.
void LineCell(Platform::World& world, Transform& parent, const RavvelFramework::PayTableLine& line, int reels,
              int rows, glm::vec2 centre) {
    const std::string name = "Payline " + std::to_string(line.number);
    Transform& cell = Place(world, name, parent, centre, {280.f, 130.f}).transform();
    Platform::Image& badge = AddImage(Place(world, "Badge", cell, {40.f, 65.f}, {62.f, 62.f}), "line_badge");
    badge.color = line.color;
    AddText(Place(world, "Number", badge.transform(), {31.f, 31.f}, {62.f, 62.f}), "DejaVu Sans Bold", 28,
            kBadgeNumber, std::to_string(line.number));
    const glm::vec2 size{36.f, 30.f};
    const float gap = 4.f;
    const glm::vec2 grid{reels * size.x + (reels - 1) * gap, rows * size.y + (rows - 1) * gap};
    // The grid is centred at (182, 65) of the 280 x 130 cell. Five reels and three rows make it
    // 196 x 98, so it starts at x 84, clear of the badge that ends at 71, and stops at 280; more
    // reels would run past the cell.
    const glm::vec2 origin{182.f - grid.x * 0.5f, 65.f + grid.y * 0.5f};
    for (int reel = 0; reel < reels; ++reel)
        for (int row = 0; row < rows; ++row) {
            // A reel beyond the end of line.rows stays unlit. Row 0 is the top one.
            const bool on = reel < static_cast<int>(line.rows.size()) && line.rows[static_cast<std::size_t>(reel)] == row;
            const glm::vec2 at{origin.x + reel * (size.x + gap) + size.x * 0.5f,
                               origin.y - row * (size.y + gap) - size.y * 0.5f};
            AddImage(Place(world, on ? "Lit" : "Cell", cell, at, size), "pay_cell").color = on ? line.color : kCellOff;
        }
}

void LinesTopic(Platform::World& world, Transform& page, const PayTablePage& content,
                std::vector<PayTablePager::Picture>&) {
    constexpr int kColumns = 5;
    const glm::vec2 pitch{292.f, 140.f};
    // The first row's centre: cells are 130 high, so their tops lie at 735. Twenty lines make four
    // rows, the last centred at 250 and ending at 185, just over the text, which starts at 170.
    const float top = 735.f - 65.f;
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        const auto column = static_cast<float>(i % kColumns);
        const auto row = static_cast<float>(i / kColumns);
        LineCell(world, page, content.lines[i], content.reels, content.rows,
                 {kMiddle + (column - (kColumns - 1) * 0.5f) * pitch.x, top - row * pitch.y});
    }
    // A ways machine draws no lines: its text has the room.
    Texts(world, page, content, content.lines.empty() ? 560.f : 140.f, 60.f);
}

// Pictures in a row, each with its chain and pay cells beside it, over the texts.
void SymbolTopic(Platform::World& world, Transform& page, const PayTablePage& content,
                 std::vector<PayTablePager::Picture>& pictures) {
    const bool big = content.entries.size() <= 2;
    float picture = big ? 230.f : 150.f;
    glm::vec2 cell = big ? glm::vec2{100.f, 46.f} : glm::vec2{80.f, 38.f};
    float fontSize = big ? 42.f : 34.f;
    float gap = 50.f;
    // Reads picture and cell by reference, so the same lambda gives the reduced widths once the
    // row has been scaled.
    const auto width = [&](const RavvelFramework::PayTableEntry& e) {
        return picture + (e.cells.empty() ? 0.f : 2.f * cell.x + 10.f);
    };
    // total carries one gap too many, after the last entry; total - gap is the row itself. Three
    // small entries make 3 * 320 + 2 * 50 = 1060 and start at x 250. Five make 1800, over 1440, so
    // the scale is 0.8.
    float total = 0.f;
    for (const auto& entry : content.entries) total += width(entry) + gap;
    // A row too long for the board is drawn smaller.
    if (const float room = 1440.f; total - gap > room) {
        const float scale = room / (total - gap);
        picture *= scale;
        cell *= scale;
        fontSize *= scale;
        gap *= scale;
        total *= scale;
    }
    float x = kMiddle - (total - gap) * 0.5f;
    const float y = 590.f;
    for (const auto& entry : content.entries) {
        Platform::Image& image =
            AddImage(Place(world, "Picture " + entry.symbol->name(), page, {x + picture * 0.5f, y}, {picture, picture}),
                     entry.symbol->sprite);
        image.preserveAspect = true;
        pictures.push_back({&image, entry.symbol});
        // Cells come in pairs, chain then payout. The rows are centred on the picture: three rows
        // of 46 sit at 636, 590 and 544.
        const auto rows = static_cast<float>(entry.cells.size() / 2);
        const float cellsLeft = x + picture + 10.f;
        for (std::size_t i = 0; i < entry.cells.size(); ++i) {
            const auto row = static_cast<float>(i / 2);
            const glm::vec2 at{cellsLeft + (i % 2 == 0 ? 0.5f : 1.5f) * cell.x,
                               y + (rows - 1.f) * cell.y * 0.5f - row * cell.y};
            AddText(Place(world, i % 2 == 0 ? "Chain" : "Payout", page, at, cell), "Bebas Neue Bold", static_cast<int>(fontSize),
                    i % 2 == 0 ? kCaptionGold : kWhite, entry.cells[i]);
        }
        x += width(entry) + gap;
    }
    Texts(world, page, content, 400.f, 58.f);
}

// The pays page's items are the generator's: only its text is laid out here.
void PaysTopic(Platform::World& world, Transform& page, const PayTablePage& content,
               std::vector<PayTablePager::Picture>&) {
    // The first line's top is at 165, just under the generated grid, which ends at 169.
    Texts(world, page, content, 140.f, 50.f);
}

using TopicLayout = void (*)(Platform::World&, Transform&, const PayTablePage&, std::vector<PayTablePager::Picture>&);
struct Topic {
    const char* topic;
    TopicLayout layout;
};
// Every topic not named here is a symbol's.
constexpr Topic kTopics[] = {{"pays", PaysTopic}, {"lines", LinesTopic}};

}  // namespace

void LayOutPayTableTopic(Platform::World& world, Transform& page, const PayTablePage& content,
                         std::vector<PayTablePager::Picture>& pictures) {
    TopicLayout layout = SymbolTopic;
    for (const Topic& t : kTopics)
        if (content.topic == t.topic) layout = t.layout;
    layout(world, page, content, pictures);
}

}  // namespace Corvala::Slot
