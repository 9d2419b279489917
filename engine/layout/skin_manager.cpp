/*
 * Passes the skin's pointer to its machine and its pointers to the template objects through a
 * clone map, so that a cloned skin can refer to the clones in place of the originals.
 */
#include "engine/layout/skin_manager.h"

#include "platform/scene/clone_map.h"
#include "engine/core/slot_context.h"
#include "engine/lines/line.h"
#include "engine/lines/sg_line_renderer.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"

namespace RavvelFramework {

void SkinManager::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(slot);
    map.Remap(defaultSymbol);
    map.Remap(line);
    map.Remap(symbolHolder);
    map.Remap(row);
    map.Remap(reel);
    map.Remap(lineTrail);
    map.Remap(symbolBorder);
    map.Remap(paytableItem);
}

}  // namespace RavvelFramework
