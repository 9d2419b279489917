/*
 * Turns a cutoff into two weights that sum to one.
 */
#include "platform/audio/synth/filter.h"

#include <cmath>

namespace Platform::Synth {

void LowPass::SetCutoff(double cutoffHz) {
    // With these weights the output holds its last value.
    if (cutoffHz <= 0.0) {
        a_ = 0.f;
        b_ = 1.f;
        return;
    }
    const double keep = std::exp(-6.283185307179586 * cutoffHz / sampleRate_);
    a_ = static_cast<float>(1.0 - keep);
    b_ = static_cast<float>(keep);
}

}  // namespace Platform::Synth
