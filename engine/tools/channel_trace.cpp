#include "engine/tools/channel_trace.h"

#include "engine/hits/hit_info.h"
#include "engine/lines/line.h"
#include "engine/reels/reel.h"
#include "engine/tools/machine_text.h"

namespace RavvelFramework::Tools {

namespace {

std::string ReelText(const ReelInfo& info) { return info.reel ? std::to_string(info.reel->index) : std::string("-"); }

std::string LineText(const LineInfo& info) {
    if (!info.line) return "- off";
    return std::to_string(info.line->order) + (info.isLineEnabled() ? " on" : " off");
}

}  // namespace

ChannelTrace::ChannelTrace(Ravvel& machine, Sink sink) : machine_(&machine), sink_(std::move(sink)) {
    Ravvel::Callbacks& c = machine.callbacks;
    // Adds a listener and remembers how to take it off again.
    auto listen = [this](auto& channel, auto listener) {
        const Platform::ListenerId id = channel.AddListener(std::move(listener));
        detach_.push_back([&channel, id] { channel.RemoveListener(id); });
    };
    auto plain = [this](const char* name) { return [this, name] { Write(name); }; };

    listen(c.onActivated, plain("onActivated"));
    listen(c.onDeactivated, plain("onDeactivated"));
    listen(c.onRoundStart, plain("onRoundStart"));
    listen(c.onReelStart, [this](const ReelInfo& info) { Write("onReelStart " + ReelText(info)); });
    listen(c.onNewSymbolAppear, plain("onNewSymbolAppear"));
    listen(c.onReelStop, [this](const ReelInfo& info) { Write("onReelStop " + ReelText(info)); });
    listen(c.onRoundInterval, plain("onRoundInterval"));
    listen(c.onProcessHit, [this](HitInfo& hit) { Write("onProcessHit " + HitText(hit)); });
    listen(c.onRoundComplete, plain("onRoundComplete"));
    listen(c.onSlotStateChange,
           [this] { Write(std::string("onSlotStateChange ") + std::string(StateName(machine_->state()))); });
    listen(c.onSlotModeChange, [this](const SlotModeInfo& info) {
        const Ravvel& m = *machine_;
        Write("onSlotModeChange " + std::string(ModeName(m, info.lastMode)) + " -> " +
              std::string(ModeName(m, m.currentMode())));
    });
    listen(c.onAddBalance, [this](const BalanceInfo& info) {
        std::string line = "onAddBalance " + std::to_string(info.amount);
        if (const HitInfo* hit = info.hitInfo) {
            line += " for ";
            line += hit->line ? "line " + std::to_string(hit->line->order) : std::string("scatter");
            line += ' ';
            line += hit->hitSymbol ? hit->hitSymbol->name() : std::string("-");
            line += " x" + std::to_string(hit->hitChains);
        }
        Write(line);
    });
    listen(c.onLineSwitch, [this](const LineInfo& info) { Write("onLineSwitch " + LineText(info)); });
}

ChannelTrace::~ChannelTrace() {
    if (!machine_) return;  // its channels went with it
    for (const auto& detach : detach_) detach();
}

}  // namespace RavvelFramework::Tools
