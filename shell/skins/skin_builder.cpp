/*
 * Dresses the machine scene in the selected skin and handles the buttons that lead to the lobby
 * and the shop. Awake wires those buttons, so they work with or without a skin. Start does the
 * painting in one pass: it reads the shared MACHINE_SELECTED::Skin, copies its sprite names, font
 * and music into the referenced components, then has the reels refresh. Nothing is put back
 * afterwards, and a later change to the skin is not picked up here.
 */
#include "shell/skins/skin_builder.h"

#include <string>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol.h"
#include "themed/view/tesk_ui.h"
#include "shell/focus/focus_handling.h"
#include "shell/skins/skin_setup.h"
#include "shell/scene_names.h"

namespace {

// An unset image is skipped, but an empty sprite name is still written over the scene's own.
void SetSprite(const Platform::Weak<Platform::Image>& image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

}  // namespace

void SkinBuilder::Awake() {
    if (lobbyButton) connections_.Listen(lobbyButton->onClick, [this] { LOBBY(); });
    if (shopButton) connections_.Listen(shopButton->onClick, [this] { Shop(); });
}

void SkinBuilder::OnDestroy() { connections_.DisconnectAll(); }

void SkinBuilder::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(BGM);
    map.RemapEach(ReelHolder);
    map.Remap(LevelLogo);
    // The list holds addresses so that Remap changes the fields themselves and not copies.
    for (auto* symbol :
         {&Symbol1, &Symbol2, &Symbol3, &Symbol4, &Symbol5, &Symbol6, &SymbolWild, &SymbolBonus, &SymbolFreeSpin})
        map.Remap(*symbol);
    for (auto* image :
         {&PTSymbol1, &PTSymbol2, &PTSymbol3, &PTSymbol4, &PTSymbol5, &PTSymbol6, &PTSymbolWild, &PTSymbolBonus,
          &PTSymbolFreeSpin, &SymbolHolder, &SymbolBoarder, &Paytable, &MainBG, &SmallBG, &FreeSpinBG})
        map.Remap(*image);
    map.RemapEach(LineNumberHighlights);
    map.Remap(lobbyButton);
    map.Remap(shopButton);
}

void SkinBuilder::LOBBY() { Platform::Scenes().Load(SceneNames::kLobby); }

// Additive keeps the machine scene loaded beneath the shop.
void SkinBuilder::Shop() { Platform::Scenes().Load(SceneNames::kCoinShop, Platform::LoadMode::Additive); }

// Walks down from each root of this scene, so texts of scenes loaded on top are not touched. Each
// text is logged, even one that keeps its font.
void SkinBuilder::ApplyFont() {
    const Platform::Scene& scene = gameObject().scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        for (Platform::Text* text : scene.root(i)->GetComponentsInChildren<Platform::Text>()) {
            const std::string& name = text->gameObject().name();
            Platform::Log::Info(kTextLogPrefix + name);
            // "IG" in a name keeps the scene's own font.
            if (name.find("IG") == std::string::npos) text->font = MACHINE_SELECTED::Skin.SkinFont;
        }
}

void SkinBuilder::Start() {
    // With no skin held, the touch step below is skipped as well.
    if (!MACHINE_SELECTED::held()) return;
    if (!isTv) DropFocusForTouch(gameObject());
    if (BGM) {
        // The clip has to be in place before Play starts it.
        BGM->clip = MACHINE_SELECTED::Skin.BGM;
        BGM->Play();
    }
    SetSprite(LevelLogo, MACHINE_SELECTED::Skin.LevelLogo);
    SetSprite(MainBG, MACHINE_SELECTED::Skin.MainBG);
    SetSprite(SmallBG, MACHINE_SELECTED::Skin.SmallBG);
    ApplyFont();

    // Ties a reel symbol and its pay table image to one sprite, so the two cannot show different
    // pictures. The members are references, good only while Start runs.
    struct SymbolPicture {
        Platform::Weak<RavvelFramework::Symbol>& symbol;
        Platform::Weak<Platform::Image>& payTable;
        const std::string& sprite;
    };
    const SymbolPicture pictures[] = {{Symbol1, PTSymbol1, MACHINE_SELECTED::Skin.Symbol1},
                                      {Symbol2, PTSymbol2, MACHINE_SELECTED::Skin.Symbol2},
                                      {Symbol3, PTSymbol3, MACHINE_SELECTED::Skin.Symbol3},
                                      {Symbol4, PTSymbol4, MACHINE_SELECTED::Skin.Symbol4},
                                      {Symbol5, PTSymbol5, MACHINE_SELECTED::Skin.Symbol5},
                                      {Symbol6, PTSymbol6, MACHINE_SELECTED::Skin.Symbol6},
                                      {SymbolWild, PTSymbolWild, MACHINE_SELECTED::Skin.SymbolWild},
                                      {SymbolBonus, PTSymbolBonus, MACHINE_SELECTED::Skin.SymbolBonus},
                                      {SymbolFreeSpin, PTSymbolFreeSpin, MACHINE_SELECTED::Skin.SymbolFreeSpin}};
    // Symbols and pay table images are checked apart, so a missing symbol still gets its pay table
    // picture.
    for (const SymbolPicture& p : pictures)
        if (p.symbol) p.symbol->sprite = p.sprite;
    for (const SymbolPicture& p : pictures) SetSprite(p.payTable, p.sprite);
    // Comes after the loop above, so that the reels refresh with the new sprites already on the
    // symbols.
    for (const auto& reel : ReelHolder)
        if (reel) reel->RefreshHolders();

    // One skin picture serves both the border and the symbol holder.
    SetSprite(SymbolBoarder, MACHINE_SELECTED::Skin.SymbolHighlights);
    SetSprite(SymbolHolder, MACHINE_SELECTED::Skin.SymbolHighlights);
    SetSprite(FreeSpinBG, MACHINE_SELECTED::Skin.BetBG1);
    for (const auto& badge : LineNumberHighlights) SetSprite(badge, MACHINE_SELECTED::Skin.LineNumberHighlights);
}
