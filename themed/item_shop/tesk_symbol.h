#pragma once

#include <string>
#include <vector>

#include "engine/symbols/symbol.h"

namespace Corvala::Slot {

// The Tesk machine's symbol: a Symbol with the mascot's chat lines about it.
class TeskSymbol : public RavvelFramework::Symbol {
public:
    static constexpr const char* kNoTalk = "Mew mew?";

    std::vector<std::string> talksEN;

    // One of talksEN, each as likely (the runtime's random numbers); "Mew
    // mew?" when there are none.
    std::string GetRandomTalk() const;
};

}  // namespace Corvala::Slot
