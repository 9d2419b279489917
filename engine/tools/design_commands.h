#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace RavvelFramework::Tools {

// `ravvel generate`: new strips by the symbols' guaranteed copies and
// frequencies; only the strips of the file change. Returns an exit code.
int GenerateStrips(const std::string& file, std::uint64_t seed, const std::string& out, std::ostream& cout,
                   std::ostream& err);

// `ravvel paytable`: each symbol's pay table cells, one symbol a line.
int PrintPayTable(const std::string& file, std::ostream& cout, std::ostream& err);

// `ravvel ways`: replaces the file's lines by the machine's ways lines.
int WriteWaysLines(const std::string& file, const std::string& out, std::ostream& cout, std::ostream& err);

}  // namespace RavvelFramework::Tools
