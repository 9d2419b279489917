#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace RavvelFramework::Tools {

struct RtpOptions {
    std::string file;
    bool json = false;
    // Spins of a simulation whose RTP range is given.
    std::int64_t spins = 10000;
};

// `ravvel rtp`: the machine's exact return, hit rate and award odds over
// every stop combination of every mode. Returns an exit code.
int PrintRtp(const RtpOptions& options, std::ostream& out, std::ostream& err);

}  // namespace RavvelFramework::Tools
