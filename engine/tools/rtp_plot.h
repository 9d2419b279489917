#pragma once

#include <optional>
#include <string>

#include "engine/generator/rtp_trace.h"

namespace RavvelFramework::Tools {

// An SVG chart of a simulation's running return to player against the spins
// played (log scale), with its 95% band and, when known, the exact return.
std::string RtpPlotSvg(const std::string& title, const RtpTrace& trace, std::optional<double> exact);

}  // namespace RavvelFramework::Tools
