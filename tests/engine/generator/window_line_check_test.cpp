#include <gtest/gtest.h>

#include "engine/generator/window_line_check.h"
#include "fixtures/small_machine.h"

namespace {

using RavvelFramework::Symbol;
using RavvelFramework::WindowLineCheck;

struct Step {
    std::vector<int> rows;
    int chains;
    bool accepted;
};

// Steps played in order on one window, like the lines of one spin.
void Play(const WindowLineCheck::Window& window, Symbol* hit, const std::vector<Step>& steps) {
    WindowLineCheck check;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(check.Accept(window, steps[i].rows, steps[i].chains, hit), steps[i].accepted);
    }
}

TEST(WindowLineCheck, RefusesChainsThatGoOnOrRepeatPaidCells) {
    TestSupport::SmallMachine small;
    Symbol* a = small.Symbol("A");
    Symbol* b = small.Symbol("B");
    Symbol* w = small.Symbol("W");
    // window[reel][row], two rows.
    const WindowLineCheck::Window stopsAtTwo = {{a, b}, {a, a}, {b, b}};
    Play(stopsAtTwo, a,
         {
             {{0, 0, 0}, 2, true},
             {{0, 0, 1}, 2, false},  // the same two cells, already paid
             {{0, 1, 0}, 2, true},   // another second cell
             {{0, 1, 1}, 2, false},
         });
    // A wild on the third reel carries the chain on: the two-cell chains are refused.
    const WindowLineCheck::Window goesOn = {{a, b}, {a, a}, {b, w}};
    Play(goesOn, a, {{{0, 0, 0}, 2, false}, {{0, 0, 1}, 3, true}, {{0, 1, 1}, 3, true}, {{0, 0, 1}, 3, false}});
    // A chain over every reel only meets the duplicate rule.
    const WindowLineCheck::Window full = {{a, a}, {a, a}, {a, a}};
    Play(full, a, {{{0, 0, 0}, 3, true}, {{1, 0, 0}, 3, true}, {{0, 0, 0}, 3, false}});
    // A new spin forgets the chains paid before.
    WindowLineCheck check;
    EXPECT_TRUE(check.Accept(full, {0, 0, 0}, 3, a));
    check.Clear();
    EXPECT_TRUE(check.Accept(full, {0, 0, 0}, 3, a));
}

}  // namespace
