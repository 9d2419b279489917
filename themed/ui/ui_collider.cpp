/*
 * Empties the graphic's mesh, whatever vertices the helper already held.
 */
#include "themed/ui/ui_collider.h"

namespace Corvala::Slot {

void UICollider::OnPopulateMesh(Platform::VertexHelper& vh) { vh.Clear(); }

}  // namespace Corvala::Slot
