#pragma once

#include "platform/scene/component.h"

namespace Platform {

// A particle emitter on a scene object. The core keeps the switches and
// counts what was asked for; the presentation layer simulates and draws.
class ParticleSystem : public Component {
public:
    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
    bool isPlaying() const { return playing_; }
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }

    // Emits `count` particles at once, whatever the emission switch says.
    void Emit(int count) {
        if (count <= 0) return;
        emittedTotal_ += count;
        OnEmit(count);
    }
    long long emittedTotal() const { return emittedTotal_; }

protected:
    virtual void OnEmit(int count) { (void)count; }

private:
    bool emissionEnabled_ = true;
    bool playing_ = false;
    long long emittedTotal_ = 0;
};

}  // namespace Platform
