#include "engine/generator/rtp_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using RavvelFramework::RtpTrace;

// One chunk of 4096 spins costing 1 and paying 1 each, with a point at its end.
std::vector<RtpTrace::Point> Chunk() {
    RtpTrace::Recorder recorder(8192);
    for (int i = 0; i < 4096; ++i) recorder.Spin(1, 1);
    return recorder.Finish();
}

// 2^20 chunks (4.3 G spins), a point each: the trace keeps a few thousand,
// spaced out along the log axis, and ends on the run's total.
TEST(RtpTrace, ALongRunKeepsFewPointsAndItsTotal) {
    RtpTrace trace;
    const std::int64_t chunks = std::int64_t{1} << 20;
    const std::vector<RtpTrace::Point> chunk = Chunk();
    for (std::int64_t c = 0; c < chunks; ++c) trace.Append(chunk);
    EXPECT_LT(trace.points.size(), 30000u);
    EXPECT_EQ(trace.points.back().spins, chunks * 4096);
    EXPECT_EQ(trace.points.back().cost, chunks * 4096);
    EXPECT_EQ(trace.points.back().coinsSquared, static_cast<double>(chunks * 4096));
    for (std::size_t i = 2; i < trace.points.size(); ++i)
        EXPECT_GE(trace.points[i].spins * 1000, trace.points[i - 2].spins * 1001) << i;
}

// Chunks that end out of turn are merged as they would be in turn.
TEST(RtpTrace, ChunksAppendedOutOfOrderGiveTheSameTrace) {
    std::vector<std::vector<RtpTrace::Point>> chunks;
    for (int c = 0; c < 6; ++c) {
        RtpTrace::Recorder recorder(64);
        for (int i = 0; i < 100 + c; ++i) recorder.Spin(c * i % 7, 2);
        chunks.push_back(recorder.Finish());
    }
    RtpTrace inOrder, outOfOrder;
    for (const auto& chunk : chunks) inOrder.Append(chunk);
    for (std::int64_t c : {2, 0, 1, 5, 3, 4}) outOfOrder.AppendInOrder(c, chunks[static_cast<std::size_t>(c)]);
    ASSERT_EQ(outOfOrder.points.size(), inOrder.points.size());
    for (std::size_t i = 0; i < inOrder.points.size(); ++i) {
        EXPECT_EQ(outOfOrder.points[i].spins, inOrder.points[i].spins);
        EXPECT_EQ(outOfOrder.points[i].coins, inOrder.points[i].coins);
        EXPECT_EQ(outOfOrder.points[i].coinsSquared, inOrder.points[i].coinsSquared);
    }
}

}  // namespace
