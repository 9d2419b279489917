#pragma once

#include <iosfwd>
#include <string>

namespace RavvelFramework {
class Ravvel;
}

namespace RavvelFramework::Tools {

// `ravvel check`: loads and validates a machine file. Prints a one-line
// summary and returns 0, or writes each fault as a line to `err` and
// returns 1.
int CheckMachine(const std::string& file, std::ostream& out, std::ostream& err);

// `tesk.json: "Tesk" 5 reels x 3 rows (2 hidden above, 1 below), strips of
// 20, 20 lines, 10 symbols (1 wild, 1 scatter), modes default/freeSpin/bonus`,
// then the switches that change how it plays, if any.
std::string MachineSummary(const std::string& file, const Ravvel& machine);

}  // namespace RavvelFramework::Tools
