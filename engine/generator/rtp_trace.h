#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace RavvelFramework {

// The running return of a simulation: cumulative sums after every `step`
// spins of a chunk and at its end, chunks in index order, thinned to points
// at least a tenth of a percent of the spins apart (a plot on a log axis
// shows no finer), so even 10^12 spins keep some tens of thousands. The last
// point is always the run's total. From the sums a point gives its RTP and
// the standard error of that ratio.
class RtpTrace {
public:
    struct Point {
        std::int64_t spins = 0;
        std::int64_t cost = 0;
        std::int64_t coins = 0;
        double coinsSquared = 0;
        double costSquared = 0;
        double coinsTimesCost = 0;

        double Rtp() const { return cost > 0 ? double(coins) / double(cost) : 0.0; }
        // Delta-method standard error of coins / cost, spins taken as independent.
        double StandardError() const;
    };

    // One point every `step` spins keeps a plot of any run near a few thousand points.
    static int StepFor(std::int64_t spins);

    std::vector<Point> points;

    // Records one chunk's spins into its own trace.
    class Recorder {
    public:
        explicit Recorder(int step) : step_(step) {}
        void Spin(std::int64_t coins, std::int64_t cost) {
            p_.spins += 1;
            p_.cost += cost;
            p_.coins += coins;
            p_.coinsSquared += double(coins) * double(coins);
            p_.costSquared += double(cost) * double(cost);
            p_.coinsTimesCost += double(coins) * double(cost);
            if (p_.spins % step_ == 0) points_.push_back(p_);
        }
        // The chunk's points, the last one at its end.
        std::vector<Point> Finish();

    private:
        int step_;
        Point p_;
        std::vector<Point> points_;
    };

    // Appends a chunk's points on top of the totals so far.
    void Append(const std::vector<Point>& chunk);
    // Appends chunk `index`'s points once every earlier chunk's are in;
    // chunks may come in any order, each once, from 0 on.
    void AppendInOrder(std::int64_t index, std::vector<Point> chunk);

private:
    // Chunks that came before their turn, and the next chunk's index.
    std::map<std::int64_t, std::vector<Point>> waiting_;
    std::int64_t next_ = 0;
};

}  // namespace RavvelFramework
