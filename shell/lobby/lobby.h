#pragma once

#include "platform/scene/component.h"

// The lobby screen: the player's coins, level and experience, the machine
// carousel, and the way to a machine, the coin shop and the settings.
class Lobby : public Platform::Component {
public:
    // Whether the device is a television (the platform's device query; on a
    // computer only with `tesk --tv`). The shell's screens keep their focus there.
    static bool isTv();
};
