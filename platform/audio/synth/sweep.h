#pragma once

namespace Platform::Synth {

// A value that moves from `from` to `to` over `seconds` along an exponential
// path (equal ratios in equal times, which is how pitch and cutoff are heard),
// then stays at `to`. Both ends must be above zero.
class Glide {
public:
    Glide(double from, double to, double seconds, int sampleRate);
    double Next() {
        if (remaining_ <= 0) return to_;
        const double v = value_;
        value_ *= ratio_;
        --remaining_;
        return v;
    }

private:
    double value_;
    double to_;
    double ratio_;
    long remaining_;
};

}  // namespace Platform::Synth
