#pragma once

#include "platform/audio/synth/stereo.h"

namespace Platform::Synth {

// A feedback delay. Each repeat is `feedback` times the last and, with
// `dampingHz` set, a little duller, like a real room. Ping-pong sends the
// repeats from side to side. The bus keeps its length: leave room for the tail.
struct Echo {
    double seconds = 0.25;
    float feedback = 0.35f;
    float mix = 0.3f;
    bool pingPong = false;
    double dampingHz = 0.0;  // 0: no damping
};

void ApplyEcho(Stereo& bus, const Echo& echo);

}  // namespace Platform::Synth
