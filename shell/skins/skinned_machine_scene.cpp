/*
 * Registers the callback that builds a machine in the held skin, and wires up the parts the skin
 * repaints. Registration itself builds nothing: the callback later builds the scene from the
 * machine file, passes the skin's name to the game, and then adds the skin builder, the unlock
 * announcer and the focus frame. The held skin is read inside the callback, so it has to be
 * selected before the scene loads. If the machine can't be built, the callback asks the runtime to
 * quit and adds nothing.
 */
#include "shell/skins/skinned_machine_scene.h"

#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/view_parts.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/game/tesk.h"
#include "themed/sounds/tesk_sounds.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "shell/focus/focus_frame.h"
#include "shell/focus/focus_handling.h"
#include "shell/skins/skin_builder.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/unlock_announcer.h"
#include "shell/scene_names.h"

namespace {

using Corvala::Slot::MachinePictures;
using Corvala::Slot::TeskUI;

// The builder beside the panel, wired to what the skin repaints.
void AddSkinBuilder(Platform::World& world, TeskUI& view, const MachinePictures& pictures) {
    RavvelFramework::Ravvel& machine = *view.slot;
    SkinBuilder& builder = *view.gameObject().AddComponent<SkinBuilder>();
    builder.isTv = KeepsFocus();
    if (view.tesk) builder.BGM = view.tesk->assets[Corvala::Slot::TeskSound::Bgm];
    for (RavvelFramework::Reel* reel : machine.reels) builder.ReelHolder.emplace_back(reel);
    builder.LevelLogo = pictures.levelLogo;

    // The machine's symbols by name: six ordinary ones, the wild, the bonus and the free spin.
    struct SymbolFields {
        const char* name;
        // A reference into the builder, as is the one below, so that an assignment through the
        // table sets the builder's own field.
        Platform::Weak<RavvelFramework::Symbol>& symbol;
        Platform::Weak<Platform::Image>& payTable;
    };
    // These names have to match the machine's symbol names and the keys of the pay table pictures.
    // The picture names in the skin play no part in this lookup.
    const SymbolFields symbols[] = {{"Cherry", builder.Symbol1, builder.PTSymbol1},
                                    {"Lemon", builder.Symbol2, builder.PTSymbol2},
                                    {"Grape", builder.Symbol3, builder.PTSymbol3},
                                    {"Bell", builder.Symbol4, builder.PTSymbol4},
                                    {"Bar", builder.Symbol5, builder.PTSymbol5},
                                    {"Seven", builder.Symbol6, builder.PTSymbol6},
                                    {"Wild", builder.SymbolWild, builder.PTSymbolWild},
                                    {"Bonus", builder.SymbolBonus, builder.PTSymbolBonus},
                                    {"FreeSpin", builder.SymbolFreeSpin, builder.PTSymbolFreeSpin}};
    for (const SymbolFields& s : symbols) {
        if (machine.symbolManager) s.symbol = machine.symbolManager->GetSymbol(s.name);
        // A symbol without a pay table picture leaves its field as it was.
        if (auto it = pictures.payTable.find(s.name); it != pictures.payTable.end()) s.payTable = it->second;
    }

    if (machine.skin) builder.SymbolBoarder = machine.skin->symbolBorder;
    builder.MainBG = pictures.mainBackground;
    builder.SmallBG = pictures.reelBacking;
    builder.FreeSpinBG = pictures.freeSpinBadge;
    // The lines are laid out as the machine activates, which the panel did as it woke.
    if (machine.lineManager)
        for (RavvelFramework::Line* line : machine.lineManager->lines)
            for (Platform::Image* badge : {line->iconBack, line->farBack})
                if (badge) builder.LineNumberHighlights.emplace_back(badge);

    // Beside the panel's lobby button, and like it off while the pay table is open.
    Platform::Transform& buttons = view.panelButtons ? view.panelButtons->transform() : view.transform();
    builder.shopButton = &Platform::ViewParts::AddButton(world, "Button Shop", buttons, {1290.f, 1010.f},
                                                              {160.f, 64.f}, "button", "SHOP", 36);
}

}  // namespace

void RegisterSkinnedMachineScene(Platform::SceneManager& scenes, const std::filesystem::path& machineFile,
                                 const std::filesystem::path& shippedBonus, std::vector<CatalogueSkin> machines) {
    // The paths and the machine list are captured by value because the callback outlives this
    // call. The held skin is not captured, so a later load picks up the skin selected by then.
    scenes.Register(SceneNames::kMachine, [machineFile, shippedBonus, machines = std::move(machines)](Platform::Scene& scene) {
        MachinePictures pictures;
        // The held bets go in while the machine is built. `pictures` is filled by the same call
        // and tells AddSkinBuilder which images to hand on.
        TeskUI* view = Corvala::Slot::BuildMachineScene(scene.world(), machineFile, &pictures, shippedBonus, MACHINE_SELECTED::Skin.BetList);
        if (!view) {
            // Without a view there is nothing to wire, and the steps below would dereference null.
            Platform::Runtime::Current().Quit(1);
            return;
        }
        // Stays open to the end of the callback, so the name and the fields of the added
        // components are set within one build.
        Platform::World::BuildScope build(scene.world());
        // Before it wakes and loads: what it owes is kept under the skin's name.
        if (view->tesk) view->tesk->machine = MACHINE_SELECTED::Name;
        AddSkinBuilder(scene.world(), *view, pictures);
        if (view->tesk && !machines.empty()) {
            // Its Awake subscribes through `tesk`, so that field has to be set before the
            // component wakes; with it null, Awake would connect nothing.
            auto& announcer = *view->gameObject().AddComponent<UnlockAnnouncer>();
            announcer.tesk = view->tesk;
            // Copied and not moved, because the captured list is needed again when the scene loads
            // another time.
            announcer.machines = machines;
        }
        // In a world without an event system object the scene goes on without a focus frame.
        if (Platform::SceneObject* events = scene.world().Find("EventSystem")) events->AddComponent<FocusFrame>();
    });
}
