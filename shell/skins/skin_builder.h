#pragma once

#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class AudioSource;
class Button;
class Image;
}  // namespace Platform

namespace RavvelFramework {
class Reel;
class Symbol;
}  // namespace RavvelFramework

// Puts the held skin (MACHINE_SELECTED) on the machine scene on its first
// frame, after every component of the scene has woken: music, logo and
// backgrounds, the font of the texts, the symbol pictures on the
// reels and in the pay table, the border, the free-spin background and the
// line badges. A field the scene leaves empty is skipped; with nothing held
// the scene keeps its own pictures. It also offers the ways out of the machine.
class SkinBuilder : public Platform::Component {
public:
    Platform::Weak<Platform::AudioSource> BGM;
    std::vector<Platform::Weak<RavvelFramework::Reel>> ReelHolder;
    Platform::Weak<Platform::Image> LevelLogo;
    Platform::Weak<RavvelFramework::Symbol> Symbol1;
    Platform::Weak<RavvelFramework::Symbol> Symbol2;
    Platform::Weak<RavvelFramework::Symbol> Symbol3;
    Platform::Weak<RavvelFramework::Symbol> Symbol4;
    Platform::Weak<RavvelFramework::Symbol> Symbol5;
    Platform::Weak<RavvelFramework::Symbol> Symbol6;
    Platform::Weak<RavvelFramework::Symbol> SymbolWild;
    Platform::Weak<RavvelFramework::Symbol> SymbolBonus;
    Platform::Weak<RavvelFramework::Symbol> SymbolFreeSpin;
    Platform::Weak<Platform::Image> PTSymbol1;
    Platform::Weak<Platform::Image> PTSymbol2;
    Platform::Weak<Platform::Image> PTSymbol3;
    Platform::Weak<Platform::Image> PTSymbol4;
    Platform::Weak<Platform::Image> PTSymbol5;
    Platform::Weak<Platform::Image> PTSymbol6;
    Platform::Weak<Platform::Image> PTSymbolWild;
    Platform::Weak<Platform::Image> PTSymbolBonus;
    Platform::Weak<Platform::Image> PTSymbolFreeSpin;
    Platform::Weak<Platform::Image> SymbolHolder;
    Platform::Weak<Platform::Image> SymbolBoarder;
    // Not repainted.
    Platform::Weak<Platform::Image> Paytable;
    Platform::Weak<Platform::Image> MainBG;
    Platform::Weak<Platform::Image> SmallBG;
    Platform::Weak<Platform::Image> FreeSpinBG;
    std::vector<Platform::Weak<Platform::Image>> LineNumberHighlights;

    // A television or a pad keeps the scene's focus and navigation for the
    // remote; touch play drops both, so arrow keys move no selection. The
    // game on a computer is played with keys and pads too, so it keeps them.
    bool isTv = true;
    // Bound to LOBBY() and Shop() when set.
    Platform::Weak<Platform::Button> lobbyButton;
    Platform::Weak<Platform::Button> shopButton;

    // Starts the log line that names each text the skin reaches.
    static constexpr const char* kTextLogPrefix = "Skin text: ";

    // "Lobby" in place of the machine scene; nothing is saved on the way.
    void LOBBY();
    // "Shop" on top of the machine scene.
    void Shop();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void ApplyFont();
    Platform::Connections connections_;
};
