/*
 * Shows one topic page at a time and keeps the title, page number and arrows in step with it.
 * Arrow clicks reach Show through the listeners made in Awake, keys and swipes through Update, and
 * OnEnable starts each opening at the first page with fresh sprites. Pages and pictures are filled
 * in from outside.
 */
#include "themed/view/pay_table_pager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/symbols/symbol.h"

namespace Corvala::Slot {

void PayTablePager::Awake() {
    if (previousButton) connections_.Listen(previousButton->onClick, [this] { Previous(); });
    if (nextButton) connections_.Listen(nextButton->onClick, [this] { Next(); });
}

void PayTablePager::OnEnable() {
    for (const Picture& p : pictures)
        if (p.image && p.symbol) p.image->sprite = p.symbol->sprite;
    // A press begun before the page was closed must not end as a swipe now.
    swiping_ = false;
    Show(0);
}

void PayTablePager::Show(int index) {
    if (pages.empty()) return;
    // With 6 pages an index of 6 is held to 5, so paging past an end stays there and does not
    // wrap.
    current_ = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].object) pages[i].object->SetActive(static_cast<int>(i) == current_);
    const auto count = static_cast<int>(pages.size());
    if (title) title->text = pages[static_cast<std::size_t>(current_)].title;
    if (pageNumber) pageNumber->text = fmt::format("{} / {}", current_ + 1, count);
    if (previousButton) previousButton->interactable = current_ > 0;
    if (nextButton) nextButton->interactable = current_ + 1 < count;
}

void PayTablePager::Update() {
    // Only the top overlay takes the keys.
    if (Platform::Scenes().IsCovered(gameObject())) return;
    using Platform::Key;
    using Platform::PadButton;
    const Platform::InputState& in = Platform::Input();
    if (in.GetKeyDown(Key::Left) || in.GetButtonDown(PadButton::DpadLeft) || in.GetButtonDown(PadButton::LeftShoulder))
        Previous();
    if (in.GetKeyDown(Key::Right) || in.GetButtonDown(PadButton::DpadRight) ||
        in.GetButtonDown(PadButton::RightShoulder))
        Next();
    if (in.GetPointerDown()) {
        swiping_ = true;
        swipeFrom_ = in.pointerPosition();
    }
    if (in.GetPointerUp() && swiping_) {
        swiping_ = false;
        const glm::vec2 moved = in.pointerPosition() - swipeFrom_;
        // Moved by (-200, 60) it pages on, as 200 is over 160 and over 120; (-200, 110) is too
        // steep, as 220 is over 200.
        if (std::abs(moved.x) >= kSwipe && std::abs(moved.x) > 2.f * std::abs(moved.y))
            moved.x < 0.f ? Next() : Previous();
    }
}

void PayTablePager::OnDestroy() { connections_.DisconnectAll(); }

// Titles are plain strings; the references need remapping, and one added later needs it here too.
void PayTablePager::RemapReferences(const Platform::CloneMap& map) {
    for (Page& page : pages) map.Remap(page.object);
    for (Picture& p : pictures) {
        map.Remap(p.image);
        map.Remap(p.symbol);
    }
    map.Remap(title);
    map.Remap(pageNumber);
    map.Remap(previousButton);
    map.Remap(nextButton);
}

}  // namespace Corvala::Slot
