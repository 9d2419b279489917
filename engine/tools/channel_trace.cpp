/*
 * Subscribes to the machine's channels in the constructor and passes a line of text to the sink
 * for each raise. Channels without a payload share one helper that writes just the name; the
 * others add details from their payload or from the machine. The listeners capture this, so the
 * trace has to stay at one address while connected.
 */
#include "engine/tools/channel_trace.h"

#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/reels/reel.h"
#include "engine/tools/machine_text.h"

namespace RavvelFramework::Tools {

namespace {

std::string ReelText(const ReelInfo& info) { return info.reel ? std::to_string(info.reel->index) : std::string("-"); }

std::string LineText(const LineInfo& info) {
    // Without a line there is no order to print, so a dash takes its place.
    if (!info.line) return "- off";
    return std::to_string(info.line->order) + (info.isLineEnabled() ? " on" : " off");
}

}  // namespace

ChannelTrace::ChannelTrace(Ravvel& machine, Sink sink) : machine_(&machine), sink_(std::move(sink)) {
    Ravvel::Callbacks& c = machine.callbacks;
    // The returned listener keeps the bare name pointer, so pass only string literals or other
    // text that outlives the connection.
    auto plain = [this](const char* name) { return [this, name] { Write(name); }; };

    connections_.Listen(c.onActivated, plain("onActivated"));
    connections_.Listen(c.onDeactivated, plain("onDeactivated"));
    connections_.Listen(c.onRoundStart, plain("onRoundStart"));
    connections_.Listen(c.onReelStart, [this](const ReelInfo& info) { Write("onReelStart " + ReelText(info)); });
    connections_.Listen(c.onNewSymbolAppear, plain("onNewSymbolAppear"));
    connections_.Listen(c.onReelStop, [this](const ReelInfo& info) { Write("onReelStop " + ReelText(info)); });
    connections_.Listen(c.onRoundInterval, plain("onRoundInterval"));
    connections_.Listen(c.onProcessHit, [this](HitInfo& hit) { Write("onProcessHit " + HitText(hit)); });
    connections_.Listen(c.onRoundComplete, plain("onRoundComplete"));
    connections_.Listen(c.onSlotStateChange, [this] {
        Write(std::string("onSlotStateChange ") + std::string(StateName(machine_->state())));
    });
    // The payload supplies the mode being left; the new one is read from the machine, so the line
    // relies on the switch being made before the raise.
    connections_.Listen(c.onSlotModeChange, [this](const SlotModeInfo& info) {
        const Ravvel& m = *machine_;
        Write("onSlotModeChange " + std::string(ModeName(m, info.lastMode)) + " -> " +
              std::string(ModeName(m, m.currentMode())));
    });
    connections_.Listen(c.onAddBalance, [this](const BalanceInfo& info) {
        std::string line = "onAddBalance " + std::to_string(info.amount);
        // A change with no hit attached ends after the amount; a hit without a line is written as
        // a scatter.
        if (const HitInfo* hit = info.hitInfo) {
            line += " for ";
            line += hit->line ? "line " + std::to_string(hit->line->order) : std::string("scatter");
            line += ' ';
            line += hit->hitSymbol ? hit->hitSymbol->name() : std::string("-");
            line += " x" + std::to_string(hit->hitChains);
        }
        Write(line);
    });
    connections_.Listen(c.onLineSwitch, [this](const LineInfo& info) { Write("onLineSwitch " + LineText(info)); });
}

// Members are destroyed in reverse order, so connections_ goes before the sink its listeners write
// to.
ChannelTrace::~ChannelTrace() = default;

}  // namespace RavvelFramework::Tools
