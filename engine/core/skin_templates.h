#pragma once

namespace Platform {
class Component;
class Image;
}  // namespace Platform

namespace RavvelFramework {

class Line;
class Reel;
class Row;
class SGLineRenderer;
class Symbol;
class SymbolHolder;

// The templates a machine's parts are copied from. The skin holds them; the
// parts read them here, so that none of them needs the skin, which knows
// every part.
struct SkinTemplates {
    Symbol* defaultSymbol = nullptr;
    Line* line = nullptr;
    SymbolHolder* symbolHolder = nullptr;
    Row* row = nullptr;
    Reel* reel = nullptr;
    SGLineRenderer* lineTrail = nullptr;
    Platform::Image* symbolBorder = nullptr;
    Platform::Component* paytableItem = nullptr;
};

}  // namespace RavvelFramework
