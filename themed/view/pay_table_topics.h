#pragma once

#include "engine/paytable/pay_table_pages.h"
#include "themed/view/pay_table_pager.h"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

// Lays out one pay table page's content in `page` (the board's rect, 1560 x
// 880): its pictures with their cells, its paylines on small grids, its
// lines of text. The pictures go to `pictures`, to follow the symbols' looks.
// The pays page's items are the generator's (BuildPayTablePage): only its
// text is laid out here.
void LayOutPayTableTopic(Platform::World& world, Platform::Transform& page, const RavvelFramework::PayTablePage& content,
                         std::vector<PayTablePager::Picture>& pictures);

}  // namespace Corvala::Slot
