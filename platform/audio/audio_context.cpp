/*
 * Keeps a per-thread chain of contexts, linked through previous_, whose newest entry is the one
 * Current returns.
 */
#include "platform/audio/audio_context.h"

#include <cassert>

namespace Platform {

namespace {
thread_local AudioContext* g_current = nullptr;
}

AudioContext::AudioContext(std::unique_ptr<AudioOutput>& output, AudioMixer& mixer)
    : output_(output), mixer_(mixer), previous_(g_current) {
    g_current = this;
}

// Reinstates the outer context, so contexts must end in reverse order of creation, on their own
// thread.
AudioContext::~AudioContext() { g_current = previous_; }

AudioContext& AudioContext::Current() {
    assert(g_current && "no AudioContext exists");
    return *g_current;
}

bool AudioContext::HasCurrent() { return g_current != nullptr; }

}  // namespace Platform
