#pragma once

#include <iosfwd>

namespace RavvelFramework::Tools {

// The machine designer's tool, `ravvel`, from its command line to its exit
// status (see exit_status.h). Reports go to `out`, faults and the seed line
// to `err`; `errIsTerminal` draws simulate's progress bar.
int RavvelMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

}  // namespace RavvelFramework::Tools
