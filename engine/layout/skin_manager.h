#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class Line;
class PayTableItem;
class Ravvel;
class Reel;
class Row;
class SGLineRenderer;
class Symbol;
class SymbolHolder;

// Holds the templates a machine is built from; never drawn itself.
class SkinManager : public Platform::Component {
public:
    RAVVEL_HIDE Ravvel* slot = nullptr;
    Symbol* defaultSymbol = nullptr;
    Line* line = nullptr;
    SymbolHolder* symbolHolder = nullptr;
    Row* row = nullptr;
    Reel* reel = nullptr;
    SGLineRenderer* lineTrail = nullptr;
    Platform::Image* symbolBorder = nullptr;
    Platform::Component* paytableItem = nullptr;

protected:
    void Awake() override { gameObject().SetActive(false); }
    void RemapReferences(const Platform::CloneMap& map) override;
};

}  // namespace RavvelFramework
