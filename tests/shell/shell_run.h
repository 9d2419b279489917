#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/key.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "fixtures/refused_writes.h"
#include "fixtures/scratch_dir.h"

// A game runtime and what the shell's tests do with it: frames at 60 a second,
// a key pressed and released, the text of a named object, the focus.
struct ShellRun {
    Platform::Runtime runtime;

    explicit ShellRun(std::uint64_t seed = 1) : runtime(seed) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    void Key(Platform::Key key) {
        runtime.input.Press(key);
        Frames(1);
        runtime.input.Release(key);
        Frames(1);
    }
    // "<none>" when no active object of that name has a text.
    std::string Text(const std::string& name) const {
        const Platform::SceneObject* object = runtime.world.Find(name);
        const auto* text = object ? object->GetComponent<Platform::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // The focused control's object, "" for none.
    std::string Selected() const {
        const auto* events = runtime.world.FindComponent<Platform::EventSystem>();
        return events && events->currentSelected() ? events->currentSelected()->gameObject().name() : "";
    }
};

// A fresh store file of the running test's own.
inline std::filesystem::path TestStoreFile() { return TestScratchDir() / "prefs.db"; }
