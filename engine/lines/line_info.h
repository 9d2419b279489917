#pragma once

namespace RavvelFramework {

class Line;

// Payload of the line-switch channel.
struct LineInfo {
    Line* line = nullptr;
    bool isLineEnabled() const;
};

}  // namespace RavvelFramework
