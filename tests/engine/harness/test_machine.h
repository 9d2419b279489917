#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace TeskTest {

// A five-reel machine for scenario tests: 3 visible rows (2 hidden above,
// 1 below), every reel on the same strip of 20, so that each symbol's
// neighbours are known:
//
//   index   0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19
//   symbol  A B C D A B C D W C S  D  X  B  K  C  A  D  B  C
//
// A to D pay coins (A: 0,0,5,10,20), W is wild, S a scatter paying 5 free
// spins for 3, X pays 1 bonus for 3, K is Custom, Z is on no strip. Lines:
// order 0 the middle row, 1 the top, 2 the bottom, 3 a V from the top, 4 a
// V from the bottom. Free spins cost nothing and turn D into W; a bonus
// round costs 2 per line.
std::string TestMachineJson(const std::function<void(nlohmann::json&)>& change = {});

// Where a symbol stands on the strip above; -1 when it is not there.
int StripIndexOf(const std::string& symbol);

}  // namespace TeskTest
