#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/runtime.h"

namespace RavvelFramework {
class Ravvel;
}

namespace RavvelFramework::Tools {

// A headless runtime with a fixed seed and one machine loaded into it. The
// hook runs after the machine is built and before it wakes (a machine with
// autoActivate activates itself as it wakes), so listeners and settings are
// in place before its first raise.
class MachineSession {
public:
    using BeforeWake = std::function<void(Ravvel&)>;

    explicit MachineSession(std::uint64_t seed) : runtime(seed) {}

    // False when the file does not load; `errors` then says why.
    bool LoadFile(const std::filesystem::path& file, const BeforeWake& beforeWake = {});
    bool LoadText(std::string_view text, std::string_view source, const BeforeWake& beforeWake = {});

    // The machine of `file`, or null with its faults written to `err`.
    Ravvel* LoadFileOrReport(const std::filesystem::path& file, std::ostream& err);

    Ravvel* machine() const { return machine_; }
    // Writes the loader's faults to `err`, one line each.
    void ReportErrors(std::ostream& err) const;

    Platform::Runtime runtime;
    // The loader's faults, one line each.
    std::vector<std::string> errors;
    // What the engine logged while the machine was built and woke.
    std::vector<std::string> loadLog;

private:
    template <class Load>
    bool LoadWith(Load&& load, const BeforeWake& beforeWake);

    Ravvel* machine_ = nullptr;
};

}  // namespace RavvelFramework::Tools
