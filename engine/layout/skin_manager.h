#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "engine/core/skin_templates.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;

// Holds the templates a machine is built from; never drawn itself.
class SkinManager : public Platform::Component, public SkinTemplates {
public:
    RAVVEL_HIDE SlotContext* slot = nullptr;

protected:
    void Awake() override { gameObject().SetActive(false); }
    void RemapReferences(const Platform::CloneMap& map) override;
};

}  // namespace RavvelFramework
