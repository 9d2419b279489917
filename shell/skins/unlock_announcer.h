#pragma once

#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "shell/skins/skin_catalogue.h"

namespace Platform {
class PreferenceStore;
}

namespace Corvala::Slot {
class Tesk;
}

// The machines of `machines` (carousel order) that the levels after `from`
// up to `to` open and that were not open yet: neither open from the start
// nor unlocked in the store.
std::vector<std::string> MachinesOpenedBy(const std::vector<CatalogueSkin>& machines,
                                          const Platform::PreferenceStore& store, int from, int to);

// "New machine unlocked: Candy Land!", or "New machines unlocked: A and B!".
std::string UnlockMessage(const std::vector<std::string>& names);

// In the machine: a level-up that opens machines says so after its
// "Level Up!", as a machine event of its own.
class UnlockAnnouncer : public Platform::Component {
public:
    static constexpr float kTime = 3.f;
    // The banner's text size: the message is longer than a banner's word.
    static constexpr int kTextSize = 84;

    Platform::Weak<Corvala::Slot::Tesk> tesk;
    std::vector<CatalogueSkin> machines;

protected:
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Announce(int level);
    Platform::Connections connections_;
};
