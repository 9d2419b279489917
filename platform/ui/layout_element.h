#pragma once

#include <optional>

#include "platform/scene/component.h"

namespace Platform {

// What a child asks of the layout group it sits in. Unset sizes fall back:
// min to 0, preferred to min, flexible to 0. A flexible size is a share of
// the space left once every child has its preferred size. The group reads
// these only on the axes where it controls the children's size.
class LayoutElement : public Component {
public:
    // Left where it is and not counted.
    bool ignoreLayout = false;
    std::optional<float> minWidth, minHeight;
    std::optional<float> preferredWidth, preferredHeight;
    std::optional<float> flexibleWidth, flexibleHeight;
};

}  // namespace Platform
