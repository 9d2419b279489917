/*
 * Turns symbol size, spacing and row counts into the machine's layout, then replaces its rows and
 * reels by fresh copies of the skin's templates. The strips outlive the rebuild because they are
 * read into a symbol map before the old objects go and applied once the new reels are listed.
 * Hidden rows take part in the grids, but the main screen is sized for the visible ones alone.
 */
#include "engine/layout/slot_layouter.h"

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "engine/core/slot_context.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/util.h"

namespace RavvelFramework {

void SlotLayouter::Refresh(bool whileRunning) {
    SlotContext& machine = *slot;
    const SlotConfig& config = machine.config;
    if (whileRunning) SetActiveLayout(true);
    machine.Validate();
    // Checked before anything is destroyed, so a refused configuration keeps its old rows and
    // reels. With 3 visible rows and 1 hidden row above and below, a strip needs at least 5
    // symbols.
    if (config.symbolsPerReel < config.totalRows()) {
        Platform::Log::Write("[Error] Symbols per reel must be higher than total rows(including hidden rows).");
        return;
    }
    const float cw = sizeSymbol.x + spacingSymbol.x;
    const float ch = sizeSymbol.y + spacingSymbol.y;

    Platform::GridLayoutGroup& reelGrid = *machine.layoutReel;
    reelGrid.cellSize = sizeSymbol;
    reelGrid.spacing = spacingSymbol;
    // Half a gap on each edge makes the reel grid as wide as its cells of size plus spacing. The
    // cast drops the fraction: a spacing of 5 gives a padding of 2.
    const int padX = static_cast<int>(spacingSymbol.x * 0.5f);
    const int padY = static_cast<int>(spacingSymbol.y * 0.5f);
    reelGrid.padding = {padX, padX, padY, padY};

    Platform::GridLayoutGroup& rowGrid = *machine.layoutRow;
    // One cell is a whole row across all reels. Its height already contains the spacing, so the
    // grid adds none.
    rowGrid.cellSize = {cw * static_cast<float>(config.reelLength), ch};
    rowGrid.spacing = {0.f, 0.f};

    machine.mainScreen->SetRectSize(
        {cw * static_cast<float>(config.reelLength) +
             static_cast<float>(paddingMainScreen.left + paddingMainScreen.right),
         ch * static_cast<float>(config.rows) + static_cast<float>(paddingMainScreen.top + paddingMainScreen.bottom)});
    // Raises both grids by the hidden top rows so the first visible one starts just below the top
    // padding: with ch 100, one hidden row and a padding of 10, y is 90 and row 1, 100 lower,
    // starts at -10.
    const glm::vec2 gridAt{static_cast<float>(paddingMainScreen.left),
                           ch * static_cast<float>(config.hiddenTopRows) - static_cast<float>(paddingMainScreen.top)};
    rowGrid.transform().SetAnchoredPosition(gridAt);
    reelGrid.transform().SetAnchoredPosition(gridAt);

    const SymbolMap map = machine.symbolManager->GetSymbolMap();

    Util::DestroyChildren<Row>(rowGrid);
    for (int r = 0; r < config.totalRows(); ++r)
        Util::InstantiateAt(*machine.skin->row, rowGrid.transform()).OnRefreshLayout(&machine, r);
    Util::DestroyChildren<Reel>(reelGrid);
    for (int i = 0; i < config.reelLength; ++i)
        Util::InstantiateAt(*machine.skin->reel, reelGrid.transform()).OnRefreshLayout(&machine, i);

    machine.reels = reelGrid.gameObject().GetComponentsInChildren<Reel>(false);
    machine.rows = rowGrid.gameObject().GetComponentsInChildren<Row>(false);
    machine.symbolManager->ApplySymbolMap(&map, nullptr);
    machine.lineManager->OnRefreshLayout();
    if (linkLineManagerTransformToMainScreen) {
        Platform::Transform& lines = machine.lineManager->transform();
        lines.SetRectSize(machine.mainScreen->rectSize());
        lines.SetPosition(machine.mainScreen->position());
    }
    machine.Validate();
    if (whileRunning) SetActiveLayout(false);
}

void SlotLayouter::SetActiveLayout(bool enable) {
    SlotContext& machine = *slot;
    for (Platform::GridLayoutGroup* group : {machine.layoutReel, machine.layoutRow}) {
        if (!group) continue;
        if (enable) {
            group->SetEnabled(false);
            group->SetLayout();
        } else {
            group->SetLayout();
            group->SetEnabled(true);
        }
    }
    // Rows outside the visible band are switched off: with 1 hidden top row and 3 visible ones,
    // row 0 and rows from 4 on. Nothing here switches a row back on.
    if (!machine.config.advanced.disableHiddenRows) return;
    const SlotConfig& config = machine.config;
    for (std::size_t i = 0; i < machine.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        if (r < config.hiddenTopRows || r >= config.hiddenTopRows + config.rows)
            machine.rows[i]->gameObject().SetActive(false);
    }
}

}  // namespace RavvelFramework
