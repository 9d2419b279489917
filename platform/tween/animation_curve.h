#pragma once

#include <vector>

namespace Platform {

// A curve drawn through keyframes: cubic Hermite between neighbouring keys
// (the left key's out-tangent and the right key's in-tangent are slopes in
// value per time), constant at the first and last key's value outside them.
class AnimationCurve {
public:
    struct Keyframe {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;
        float outTangent = 0.f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both keys: starts and ends slowly.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Keeps the keys ordered by time; a key at the time of another replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }

    // 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Platform
