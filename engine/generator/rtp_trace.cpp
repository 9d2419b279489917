/*
 * Joins the cumulative sums of separate chunks into one running total. Each Recorder counts from
 * zero; AppendInOrder holds a chunk until its turn, then Append shifts its points by the last
 * total.
 */
#include "engine/generator/rtp_trace.h"

#include <algorithm>
#include <cmath>

namespace RavvelFramework {

double RtpTrace::Point::StandardError() const {
    if (spins < 2 || cost <= 0) return 0.0;
    const double n = double(spins);
    const double r = Rtp();
    const double meanCost = double(cost) / n;
    // Spread of (coins - r * cost) per spin, over the mean cost.
    const double spread = (coinsSquared - 2.0 * r * coinsTimesCost + r * r * costSquared) / n;
    // Rounding can push the spread just below zero, hence the floor. Two spins costing 1 that pay
    // 0 and 2 have spread 1 and give about 0.71.
    return std::sqrt(std::max(0.0, spread) / n) / meanCost;
}

int RtpTrace::StepFor(std::int64_t spins) {
    // Doubles until at most 2000 steps remain or 4096 is reached: a million spins give 512.
    int step = 64;
    while (step < 4096 && spins / step > 2000) step *= 2;
    return step;
}

std::vector<RtpTrace::Point> RtpTrace::Recorder::Finish() {
    // A chunk ending on a step already has its end point.
    if (p_.spins > 0 && (points_.empty() || points_.back().spins != p_.spins)) points_.push_back(p_);
    return std::move(points_);
}

void RtpTrace::Append(const std::vector<Point>& chunk) {
    // A copy, since the loop overwrites and grows `points`.
    const Point base = points.empty() ? Point{} : points.back();
    for (const Point& p : chunk) {
        const Point total{base.spins + p.spins,
                          base.cost + p.cost,
                          base.coins + p.coins,
                          base.coinsSquared + p.coinsSquared,
                          base.costSquared + p.costSquared,
                          base.coinsTimesCost + p.coinsTimesCost};
        // The last point moves on until it is far enough from the one before it.
        const std::size_t n = points.size();
        if (n >= 2 && total.spins * 1000 < points[n - 2].spins * 1001)
            points.back() = total;
        else
            points.push_back(total);
    }
}

void RtpTrace::AppendInOrder(std::int64_t index, std::vector<Point> chunk) {
    waiting_.emplace(index, std::move(chunk));
    for (auto first = waiting_.begin(); first != waiting_.end() && first->first == next_;
         first = waiting_.erase(first), ++next_)
        Append(first->second);
}

}  // namespace RavvelFramework
