/*
 * Adds a feedback echo to a stereo bus in place, with one circular delay line per side. Each frame
 * reads what was stored one delay ago, writes input plus feedback into the same slot and mixes the
 * repeat into the bus. The bus keeps its length, so repeats past its end are cut.
 */
#include "platform/audio/synth/echo.h"

#include "platform/audio/synth/filter.h"

namespace Platform::Synth {

void ApplyEcho(Stereo& bus, const Echo& echo) {
    const std::size_t delay = Frames(echo.seconds, bus.sampleRate);
    if (delay == 0) return;
    std::vector<float> lineL(delay, 0.f), lineR(delay, 0.f);
    const bool damp = echo.dampingHz > 0.0;
    LowPass dampL(damp ? echo.dampingHz : 1.0, bus.sampleRate), dampR(damp ? echo.dampingHz : 1.0, bus.sampleRate);
    std::size_t at = 0;
    for (std::size_t i = 0; i < bus.FrameCount(); ++i) {
        float backL = lineL[at], backR = lineR[at];
        if (damp) {
            // Damping sits inside the feedback loop, so each repeat is duller than the one before.
            backL = dampL.Process(backL);
            backR = dampR.Process(backR);
        }
        const float inL = bus.left[i], inR = bus.right[i];
        if (echo.pingPong) {
            // The dry sound enters on the left; every repeat crosses over.
            lineL[at] = 0.5f * (inL + inR) + echo.feedback * backR;
            lineR[at] = echo.feedback * backL;
        } else {
            lineL[at] = inL + echo.feedback * backL;
            lineR[at] = inR + echo.feedback * backR;
        }
        bus.left[i] = inL + echo.mix * backL;
        bus.right[i] = inR + echo.mix * backR;
        if (++at == delay) at = 0;
    }
}

}  // namespace Platform::Synth
