#pragma once

namespace RavvelFramework::Tools {

// What ravvel's commands return (listed in the README): a file that cannot be
// read, loaded, counted, played or written is one fault, a wrong command line
// another, so scripts can tell them apart.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFileFault = 1,
    kExitUsage = 2,
};

}  // namespace RavvelFramework::Tools
