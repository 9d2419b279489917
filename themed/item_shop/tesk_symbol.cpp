/*
 * Supplies the line TeskShop::Chat has the mascot say, settling the empty list before drawing an
 * index.
 */
#include "themed/item_shop/tesk_symbol.h"

#include "platform/runtime/runtime.h"

namespace Corvala::Slot {

std::string TeskSymbol::GetRandomTalk() const {
    if (talksEN.empty()) return kNoTalk;
    return talksEN[static_cast<std::size_t>(Platform::Rng().Below(talksEN.size()))];
}

}  // namespace Corvala::Slot
