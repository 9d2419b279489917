#pragma once

#include <optional>
#include <string_view>

#include "platform/tween/ease.h"

namespace Platform {

// The name of an ease as data files write it: "Linear", "OutBack", "InOutFlash".
std::string_view EaseName(Ease ease);
// The ease with that name, ignoring letter case; none for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Platform
