/*
 * Checks that a factory given to the loader makes every symbol definition, and that the strips
 * refer to those same objects. The factory notes each name and adds its own subclass of Symbol,
 * which the test then looks for in the finished machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "fixtures/machines.h"

namespace {

using namespace RavvelFramework;

// A game's own kind of symbol, knowing the name it was made for.
struct NamedSymbol : Symbol {
    std::string madeFor;
};

// The factory makes every definition, which the loader then fills in and the
// strips refer to.
TEST(MachineLoaderSymbolFactory, MakesEveryDefinitionTheLoaderThenFills) {
    Platform::Runtime runtime{1};
    std::vector<std::string> made;
    const MachineLoad load =
        MachineLoader::LoadText(TestSupport::SmallMachineJson().dump(), "small.json", runtime.world, nullptr,
                                [&](Platform::SceneObject& object) -> Symbol& {
                                    // The object already has its symbol's name when the factory is
                                    // called, so a game can choose the type by name.
                                    made.push_back(object.name());
                                    NamedSymbol& symbol = *object.AddComponent<NamedSymbol>();
                                    symbol.madeFor = object.name();
                                    return symbol;
                                });
    ASSERT_TRUE(load) << load.errors.front();
    const std::vector<Symbol*>& symbols = load.machine->symbolManager->symbols;
    // Equal counts mean one call for each definition, none skipped or made twice.
    ASSERT_EQ(made.size(), symbols.size());
    for (Symbol* symbol : symbols) {
        auto* named = dynamic_cast<NamedSymbol*>(symbol);
        ASSERT_NE(named, nullptr) << symbol->name();
        EXPECT_EQ(named->madeFor, symbol->name());
        EXPECT_FALSE(symbol->sprite.empty()) << "filled from the file";
    }
    for (Reel* reel : load.machine->reels)
        for (Symbol* symbol : reel->symbols) EXPECT_NE(dynamic_cast<NamedSymbol*>(symbol), nullptr);
}

}  // namespace
