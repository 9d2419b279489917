/*
 * Turns the text of a machine file into a wired machine in the scene. The text is parsed and
 * checked first, and any fault returns before an object is created, so a rejected file leaves the
 * world as it was. Build then works in order of dependence: skin templates, symbols, grids, lines,
 * modes and effects, then a layout refresh, and the strips last. The file names symbols by text,
 * so the symbol manager has to be filled before the modes, effects and strips turn names into
 * pointers.
 */
#include "engine/data/machine_loader.h"

#include "platform/data/data_file.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "engine/data/machine_file.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/lines/sg_line_renderer.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"

namespace RavvelFramework {

namespace {

using Platform::SceneObject;
using Platform::Transform;
using Platform::World;

SceneObject& Child(World& world, SceneObject& parent, std::string name) {
    return world.CreateObject(std::move(name), &parent.transform());
}

// Stretched over its parent's rect, `grow` layout units larger each way.
SceneObject& Fill(World& world, SceneObject& parent, std::string name, float grow = 0.f) {
    SceneObject& object = Child(world, parent, std::move(name));
    object.transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The size delta covers both sides together: a grow of 6 makes the rect 12 larger, 6 for each
    // edge.
    object.transform().SetSizeDelta(glm::vec2(grow * 2.f));
    return object;
}

Platform::Image& AddPicture(SceneObject& object, std::string sprite) {
    Platform::Image& image = *object.AddComponent<Platform::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

// A numbered line badge: a back in the line's colour, a white rim that
// flashes, the number on top.
struct Badge {
    // These point at components owned by their scene objects; the struct only carries them to the
    // Line template that keeps them.
    Platform::Image* back;
    Platform::Image* rim;
    Platform::Text* number;
};

// All three parts are stretched over `object`, so the badge takes its size from the object it is
// added to.
Badge AddBadge(World& world, SceneObject& object) {
    Badge badge{};
    badge.back = &AddPicture(Fill(world, object, "Back"), "line_badge");
    badge.rim = &AddPicture(Fill(world, object, "Icon"), "line_badge_rim");
    badge.number = Fill(world, object, "Number").AddComponent<Platform::Text>();
    badge.number->font = "DejaVu Sans Bold";
    badge.number->fontSize = 17;
    badge.number->color = {0.12f, 0.04f, 0.1f, 1.f};
    badge.number->wrap = false;
    badge.number->raycastTarget = false;
    return badge;
}

// The templates the layouter, the ways generator and the effects copy from.
void BuildSkin(World& world, SceneObject& root, SkinManager& skin) {
    SceneObject& line = Child(world, root, "Line");
    line.transform().SetSizeDelta({30.f, 30.f});
    Line& lineTemplate = *line.AddComponent<Line>();
    lineTemplate.cg = line.AddComponent<Platform::CanvasGroup>();
    const Badge near = AddBadge(world, line);
    lineTemplate.iconBack = near.back;
    lineTemplate.image = near.rim;
    lineTemplate.textIndex = near.number;
    // The near badge fills the line object itself. The far one gets an object and a size of its
    // own, so that it can be placed apart from the line.
    SceneObject& farBadge = Child(world, line, "Far Badge");
    farBadge.transform().SetSizeDelta({30.f, 30.f});
    const Badge far = AddBadge(world, farBadge);
    lineTemplate.farBadge = &farBadge.transform();
    lineTemplate.farBack = far.back;
    lineTemplate.farImage = far.rim;
    // Build copies each of the machine's lines from this template, so it must be complete before
    // the lines are made.
    skin.line = &lineTemplate;

    SceneObject& holder = Child(world, root, "Holder");
    SymbolHolder& holderTemplate = *holder.AddComponent<SymbolHolder>();
    holderTemplate.backgroundImage = Child(world, holder, "Background").AddComponent<Platform::Image>();
    holderTemplate.image = Child(world, holder, "Image").AddComponent<Platform::Image>();
    skin.symbolHolder = &holderTemplate;

    skin.row = Child(world, root, "Row").AddComponent<Row>();
    skin.reel = Child(world, root, "Reel").AddComponent<Reel>();
    skin.symbolBorder = &AddPicture(Fill(world, root, "Border", 6.f), "symbol_border");

    // The trail's points count from its pivot, the rows' top left corner;
    // its rect only sets how finely the texture is drawn.
    SceneObject& trail = Child(world, root, "Trail");
    trail.transform().SetPivot({0.f, 0.f});
    trail.transform().SetSizeDelta({256.f, 32.f});
    SGLineRenderer& trailTemplate = *trail.AddComponent<SGLineRenderer>();
    trailTemplate.SetTexture("line_trail");
    trailTemplate.LineThickness = 18.f;
    trailTemplate.raycastTarget = false;
    skin.lineTrail = &trailTemplate;
}

// Works on a copy of the parsed mode and adds the swaps as symbol pointers. The symbol manager
// must already hold the machine's symbols.
SlotMode ResolveMode(const MachineFile::ModeEntry& entry, const SymbolManager& symbols) {
    SlotMode mode = entry.mode;
    for (const auto& [from, to] : entry.swaps)
        mode.symbolSwaps.push_back({symbols.GetSymbol(from), symbols.GetSymbol(to)});
    return mode;
}

// Expects a file that parsed without faults: symbol names are looked up here without a further
// check. The build scope lasts until the return, so the whole tree is wired inside it.
Ravvel* Build(const MachineFile& parsed, World& world, Transform* parent,
              const MachineLoader::SymbolFactory& makeSymbol) {
    World::BuildScope build(world);  // nothing wakes before it is wired
    SceneObject& root = world.CreateObject(parsed.name, parent);
    Ravvel& machine = *root.AddComponent<Ravvel>();
    machine.config = parsed.config;
    machine.layout = parsed.layout;
    // Set after the copy, because assigning the parsed layout replaces the whole member, back
    // pointer included. The same order holds for debug and effects.
    machine.layout.slot = &machine;
    machine.debug = parsed.debug;
    machine.debug.slot = &machine;

    SceneObject& skinObject = Child(world, root, "Skin");
    SkinManager& skin = *skinObject.AddComponent<SkinManager>();
    skinObject.AddComponent<Platform::Templates>();
    skin.slot = &machine;
    BuildSkin(world, skinObject, skin);
    machine.skin = &skin;

    SceneObject& symbolsObject = Child(world, root, "Symbols");
    SymbolManager& symbols = *symbolsObject.AddComponent<SymbolManager>();
    symbols.sortMode = parsed.sortMode;
    for (const MachineFile::SymbolEntry& entry : parsed.symbols) {
        SceneObject& object = Child(world, symbolsObject, entry.name);
        // A factory receives an object already named and parented. It has to put its symbol on
        // that object, since the list below is collected from the children of "Symbols" and not
        // from this loop.
        Symbol& symbol = makeSymbol ? makeSymbol(object) : *object.AddComponent<Symbol>();
        // The cast assigns the definition part alone, so whatever else the factory set on its
        // symbol stays.
        static_cast<SymbolDefinition&>(symbol) = entry.definition;
        symbol.Validate();
    }
    machine.symbolManager = &symbols;
    // Filled before the first GetSymbol call; the default symbol, swaps, hit effects and strips
    // are all looked up after this.
    symbols.symbols = symbolsObject.GetComponentsInChildren<Symbol>(true);
    skin.defaultSymbol = symbols.GetSymbol(parsed.defaultSymbol);

    SceneObject& screen = Child(world, root, "Main Screen");
    machine.mainScreen = &screen.transform();
    const SlotConfig& c = parsed.config;
    const glm::vec2 cell = parsed.layout.sizeSymbol + parsed.layout.spacingSymbol;
    // Anchors and pivot name the same corner, so both grids hang from one point of the main screen
    // and line up whatever their sizes.
    auto makeGrid = [&](const char* name, Platform::GridLayoutGroup::Constraint constraint, glm::vec2 size) {
        SceneObject& object = Child(world, screen, name);
        Transform& t = object.transform();
        t.SetAnchors({0.f, 1.f}, {0.f, 1.f});
        t.SetPivot({0.f, 1.f});
        t.SetSizeDelta(size);
        auto& grid = *object.AddComponent<Platform::GridLayoutGroup>();
        grid.constraint = constraint;
        grid.constraintCount = 1;
        return &grid;
    };
    // A cell includes its spacing, and the height counts the hidden rows. Cells of 150 by 150
    // without spacing, 5 reels and 3 + 2 + 1 rows give a rows grid of 750 by 900; the reels grid
    // is as wide but one cell high.
    const float width = cell.x * static_cast<float>(c.reelLength);
    machine.layoutRow = makeGrid("Rows", Platform::GridLayoutGroup::Constraint::FixedColumnCount,
                                 {width, cell.y * static_cast<float>(c.totalRows())});
    machine.layoutReel = makeGrid("Reels", Platform::GridLayoutGroup::Constraint::FixedRowCount, {width, cell.y});

    SceneObject& linesObject = Child(world, root, "Lines");
    LineManager& lines = *linesObject.AddComponent<LineManager>();
    lines.gradientColor = parsed.gradient;
    lines.slot = &machine;
    machine.lineManager = &lines;
    for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
        Line& line = world.Instantiate(*skin.line, &linesObject.transform());
        line.gameObject().SetName("Line " + std::to_string(i + 1));
        // Only the definition part is overwritten; the badge and canvas group members that came
        // with the template copy are kept.
        static_cast<LineDefinition&>(line) = parsed.lines[i];
        line.lineManager = &lines;
        for (Platform::Text* number : line.gameObject().GetComponentsInChildren<Platform::Text>(true))
            number->text = std::to_string(i + 1);
        if (parsed.config.alternativeLineCheck) line.HideBadges();
    }

    machine.modes.defaultMode = ResolveMode(parsed.defaultMode, symbols);
    machine.modes.freeSpinMode = ResolveMode(parsed.freeSpinMode, symbols);
    machine.modes.bonusMode = ResolveMode(parsed.bonusMode, symbols);
    // The layouter reads the mode in force; the machine sets it again when it initialises.
    machine.modes.current = &machine.modes.defaultMode;

    machine.effects = parsed.effects;
    machine.effects.slot = &machine;
    // The resolved effects are appended after machine.effects was assigned, as that assignment
    // would discard them. An entry that names no symbol gets a null pointer.
    for (const MachineFile::HitEffectEntry& h : parsed.symbolHitEffects) {
        SymbolHitEffect effect = h.effect;
        effect.ifSymbolMatches = h.ifSymbolMatches.empty() ? nullptr : symbols.GetSymbol(h.ifSymbolMatches);
        machine.effects.symbolHitEffects.push_back(effect);
    }

    // Has to come before the strips: they are written into machine.reels, which no earlier step
    // here fills.
    machine.layout.Refresh(false);

    // The shorter side sets the bound for reels and for positions, so a short strip leaves the
    // remaining positions as they were.
    for (std::size_t r = 0; r < machine.reels.size() && r < parsed.strips.size(); ++r) {
        Reel& reel = *machine.reels[r];
        for (std::size_t j = 0; j < reel.symbols.size() && j < parsed.strips[r].size(); ++j)
            reel.symbols[j] = symbols.GetSymbol(parsed.strips[r][j]);
        // A fresh build: the first validation starts each strip at index 0.
        reel.lastSymbol = -1;
    }
    // Runs only now because validation needs the filled strips and the reset lastSymbol.
    if (c.advanced.skipStartupValidation) machine.Validate();
    // The strips were written after the layout refresh, so the holders are refreshed to match
    // them.
    for (Reel* reel : machine.reels) reel->RefreshHolders();
    return &machine;
}

}  // namespace

// On a fault the result carries the errors and no machine is built, so callers should look at the
// errors first. The source only labels messages.
MachineLoad MachineLoader::LoadText(std::string_view text, std::string_view source, World& world, Transform* parent,
                                    const SymbolFactory& makeSymbol) {
    MachineLoad result;
    const MachineFile parsed = ParseMachineFile(text, std::string(source), result.errors);
    if (!result.errors.empty()) return result;
    result.machine = Build(parsed, world, parent, makeSymbol);
    return result;
}

MachineLoad MachineLoader::LoadFile(const std::filesystem::path& file, World& world, Transform* parent,
                                    const SymbolFactory& makeSymbol) {
    MachineLoad result;
    // Text over the size limit of 16 MiB (16 << 20 bytes) is not parsed. The file's path then
    // serves as the source, so parse faults name the file.
    const auto text = Platform::ReadDataFile(file, "machine file", MachineFileLimits::kFileBytes, result.errors);
    if (!text) return result;
    return LoadText(*text, file.string(), world, parent, makeSymbol);
}

}  // namespace RavvelFramework
