/*
 * Lays children out in a line by collecting claims first and writing transforms last. SetLayout
 * notes the children that take part and their current sizes, then handles width and height in two
 * independent passes of one loop: ClaimOf states what a child wants, and the pass turns claims
 * into slots and offsets. Offsets run from the top-left corner with y growing downwards, and only
 * the final loop turns them into anchored positions. Nothing is kept between calls.
 */
#include "platform/ui/linear_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/layout_element.h"

namespace Platform {

namespace {

// One child's claim on one axis.
struct Claim {
    // From ClaimOf, min never exceeds preferred, and flexible is never negative.
    float min = 0.f, preferred = 0.f, flexible = 0.f;
};

// Index 0 of the sizes and claims is the width, 1 the height. `ownSize` is read before anything is
// written.
struct Child {
    Transform* transform;
    glm::vec2 ownSize;
    Claim claim[2];
    // Where it ends up: distance from the group's left (x) or top (y) edge, and size.
    glm::vec2 offset{0.f}, size{0.f};
};

// A size from the element, 0 with one line for a negative or non-finite one.
float Checked(const std::optional<float>& v, float fallback, const SceneObject& owner, const char* what) {
    // An unset size takes the fallback silently, while a bad one becomes 0 and not the fallback.
    if (!v) return fallback;
    if (std::isfinite(*v) && *v >= 0.f) return *v;
    Log::Write(fmt::format("[Warning] layout element \"{}\": {} {} is not a size; using 0", owner.name(), what, *v));
    return 0.f;
}

Claim ClaimOf(const Child& c, int axis, bool control, bool forceExpand) {
    Claim claim;
    if (!control) {
        // With min equal to preferred there is nothing to give up, so a short line never shrinks
        // this child's slot.
        claim.min = claim.preferred = c.ownSize[axis];
    } else if (const LayoutElement* e = c.transform->gameObject().GetComponent<LayoutElement>(); e && e->enabled()) {
        const SceneObject& o = e->gameObject();
        const bool x = axis == 0;
        claim.min = Checked(x ? e->minWidth : e->minHeight, 0.f, o, x ? "minWidth" : "minHeight");
        // Preferred is raised to min: min 80 with preferred 50 claims 80.
        claim.preferred = std::max(claim.min, Checked(x ? e->preferredWidth : e->preferredHeight, claim.min, o,
                                                      x ? "preferredWidth" : "preferredHeight"));
        claim.flexible =
            Checked(x ? e->flexibleWidth : e->flexibleHeight, 0.f, o, x ? "flexibleWidth" : "flexibleHeight");
    }
    // A floor, not a sum: flexible 0 becomes 1, and 3 stays 3.
    if (forceExpand) claim.flexible = std::max(claim.flexible, 1.f);
    return claim;
}

}  // namespace

void LinearLayoutGroup::SetLayout() {
    Transform& rect = transform();
    std::vector<Child> children;
    for (std::size_t i = 0; i < rect.childCount(); ++i) {
        Transform* t = rect.GetChild(i);
        if (!t->gameObject().activeSelf()) continue;
        if (const LayoutElement* e = t->gameObject().GetComponent<LayoutElement>();
            e && e->enabled() && e->ignoreLayout)
            continue;
        children.push_back({t, t->rectSize(), {}});
    }
    // Also keeps `children.size() - 1` below from wrapping around.
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    const glm::vec2 size = rect.rectSize();
    const glm::vec2 alignment = AlignmentFraction(childAlignment);  // 0 at left / top
    const glm::vec2 padStart(static_cast<float>(padding.left), static_cast<float>(padding.top));
    const glm::vec2 padTotal(static_cast<float>(padding.left + padding.right),
                             static_cast<float>(padding.top + padding.bottom));
    const int along = vertical_ ? 1 : 0;

    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        for (Child& c : children) c.claim[axis] = ClaimOf(c, axis, control, expand);
        // A child that keeps its own size sits aligned in the slot it was given.
        auto place = [&](Child& c, float slotStart, float slot) {
            // A child of 60 in a slot of 100 at alignment 0.5 starts 20 into the slot; a
            // controlled child fills it.
            const float own = control ? slot : c.ownSize[axis];
            c.size[axis] = own;
            c.offset[axis] = slotStart + (slot - own) * alignment[axis];
        };

        if (axis != along) {
            // Across the line every child has the whole inner width or height to itself.
            const float inner = size[axis] - padTotal[axis];
            for (Child& c : children) {
                const Claim& k = c.claim[axis];
                // With inner 200 and preferred 80 the slot is 80, or 200 if flexible. A min of 250
                // wins over both, and the line below then spreads the overflow by the alignment:
                // centred, the slot starts 25 before the padding's edge.
                const float slot = std::max(k.min, std::min(inner, k.flexible > 0.f ? size[axis] : k.preferred));
                place(c, padStart[axis] + (inner - slot) * alignment[axis], slot);
            }
            continue;
        }

        float totalMin = padTotal[axis], totalPreferred = padTotal[axis], totalFlexible = 0.f;
        for (const Child& c : children) {
            totalMin += c.claim[axis].min;
            totalPreferred += c.claim[axis].preferred;
            totalFlexible += c.claim[axis].flexible;
        }
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        totalMin += gaps;
        totalPreferred += gaps;

        float position = padStart[axis];
        float perFlexible = 0.f;
        // Width 300, spacing 10, preferred 100 and 60, no padding: 130 is left. With flexible 1
        // each, both gain 65, and 165 + 10 + 125 fills the 300.
        if (const float surplus = size[axis] - totalPreferred; surplus > 0.f) {
            // Nothing to spread it over: the whole line is aligned instead.
            if (totalFlexible == 0.f)
                position += surplus * alignment[axis];
            else
                perFlexible = surplus / totalFlexible;
        }
        // Short of the preferred sizes, every child gives up the same part of the way down to its min.
        const float towardsPreferred = totalPreferred > totalMin
                                           ? std::clamp((size[axis] - totalMin) / (totalPreferred - totalMin), 0.f, 1.f)
                                           : 1.f;
        for (Child& c : children) {
            const Claim& k = c.claim[axis];
            // With mins 50 and 20, preferred 100 and 60, spacing 10 and width 125, the factor is
            // (125 - 80) / (170 - 80) = 0.5, giving slots of 75 and 40. Below the total min the
            // factor stays 0 and the line runs over the end. With spare room it is 1, so shrinking
            // and growing never mix.
            const float slot = k.min + (k.preferred - k.min) * towardsPreferred + k.flexible * perFlexible;
            place(c, position, slot);
            position += slot + spacing;
        }
    }

    for (const Child& c : children) {
        Transform& t = *c.transform;
        // Both anchors on one point make the size delta the child's full size.
        t.SetAnchors({0.f, 1.f}, {0.f, 1.f});
        t.SetSizeDelta(c.size);
        const glm::vec2 pivot = t.pivot();
        // The position is that of the pivot, with y upwards. Offset (20, 10), size (100, 40) and a
        // centred pivot give (70, -30).
        t.SetAnchoredPosition({c.offset.x + pivot.x * c.size.x, -(c.offset.y + (1.f - pivot.y) * c.size.y)});
    }
}

}  // namespace Platform
