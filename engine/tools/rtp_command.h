#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/generator/exact_rtp.h"

namespace RavvelFramework::Tools {

struct RtpOptions {
    std::string file;
    bool json = false;
    // Spins of a simulation whose RTP range is given.
    std::int64_t spins = 10000;
    // Live: what the game's reels show; Simulator: what `ravvel simulate` reads.
    RtpWindow window = RtpWindow::Live;
};

// The --window words ("live", "simulator") and the window of one.
std::vector<std::string> RtpWindowOptions();
RtpWindow RtpWindowFromOption(const std::string& word);

// `ravvel rtp`: the machine's exact return, hit rate and award odds over
// every stop combination of every mode. Returns an exit code.
int PrintRtp(const RtpOptions& options, std::ostream& out, std::ostream& err);

}  // namespace RavvelFramework::Tools
