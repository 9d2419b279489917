#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "themed/view/demo_scene.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/notice/store_notice.h"
#include "shell/settings/settings_scene.h"
#include "shell/coin_shop/coin_shop_scene.h"
#include "shell/skins/skin_catalogue.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/skinned_machine_scene.h"
#include "shell_run.h"

// Every reference a component holds into its own subtree (a Weak or raw
// pointer field) must point at the copy once the subtree is cloned, or the
// copy works on its template. Rather than trust each RemapReferences to list
// every field, the test clones every object the game builds, with every kind
// of component on it, and reads each copy's memory: a pointer-sized word
// that is the same in the copy and in its original and points into the
// template was not remapped.

namespace {

namespace fs = std::filesystem;
using Platform::Component;
using Platform::SceneObject;

const fs::path kSource = TESK_SOURCE_DIR;

std::string KindOf(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 ? name.get() : mangled;
}

// Where each object and component of a template lies in memory, by address.
class TemplateMemory {
public:
    void Add(const void* start, std::string what) {
        const auto begin = reinterpret_cast<std::uintptr_t>(start);
        blocks_[begin] = {begin + malloc_usable_size(const_cast<void*>(start)), std::move(what)};
    }
    // What `address` points into, or null outside the template.
    const std::string* Find(std::uintptr_t address) const {
        auto it = blocks_.upper_bound(address);
        if (it == blocks_.begin()) return nullptr;
        --it;
        return address < it->second.end ? &it->second.what : nullptr;
    }

private:
    struct Block {
        std::uintptr_t end;
        std::string what;
    };
    std::map<std::uintptr_t, Block> blocks_;
};

// The words of `copy` that still hold its original's pointer into the template.
void CompareComponents(const Component& original, const Component& copy, const TemplateMemory& memory,
                       const std::string& path, std::vector<std::string>& faults) {
    const void* from = dynamic_cast<const void*>(&original);
    const void* to = dynamic_cast<const void*>(&copy);
    const std::size_t size =
        std::min(malloc_usable_size(const_cast<void*>(from)), malloc_usable_size(const_cast<void*>(to)));
    for (std::size_t offset = 0; offset + sizeof(std::uintptr_t) <= size; offset += alignof(std::uintptr_t)) {
        std::uintptr_t was = 0, is = 0;
        std::memcpy(&was, static_cast<const char*>(from) + offset, sizeof was);
        std::memcpy(&is, static_cast<const char*>(to) + offset, sizeof is);
        if (was != is) continue;
        if (const std::string* target = memory.Find(is))
            faults.push_back(KindOf(copy) + " of \"" + path + "\", at byte " + std::to_string(offset) +
                             ", still points at " + *target + " in the template");
    }
}

// An original and its copy side by side, component for component. The copy
// leaves out what was already destroyed, as the clone does, and the
// components that cannot be copied (the scenes' one-of-a-kind controllers):
// a reference to one of those rightly stays on the original.
struct ClonePair {
    const SceneObject* original;
    const SceneObject* copy;
    std::string path;
    std::vector<std::pair<const Component*, const Component*>> components;
};

void Pair(const SceneObject& original, const SceneObject& copy, const std::string& path,
          std::vector<ClonePair>& pairs) {
    ClonePair pair{&original, &copy, path, {}};
    const auto& copies = copy.components();
    std::size_t next = 0;
    for (const auto& component : original.components()) {
        if (!component->IsAlive()) continue;
        if (next == copies.size() || typeid(*copies[next]) != typeid(*component)) continue;
        pair.components.emplace_back(component.get(), copies[next++].get());
    }
    EXPECT_EQ(next, copies.size()) << "the copy of \"" << path << "\" has components its original has not";
    pairs.push_back(std::move(pair));
    std::vector<const SceneObject*> children;
    for (std::size_t i = 0; i < original.childCount(); ++i)
        if (original.child(i)->IsAlive()) children.push_back(original.child(i));
    ASSERT_EQ(children.size(), copy.childCount()) << path;
    for (std::size_t i = 0; i < children.size(); ++i)
        Pair(*children[i], *copy.child(i), path + "/" + children[i]->name(), pairs);
}

// The whole game as the app puts it together, on a store of the test's own.
struct Game : ShellRun {
    Game() {
        MACHINE_SELECTED::Select({});
        runtime.OpenPrefs(TestStoreFile());
        const SkinCatalogue skins =
            SkinCatalogue::Load(kSource / "data" / "skins.json", SkinNames::Game(kSource / "assets"));
        RegisterLobbyScene(runtime.scenes, skins.skins);
        RegisterShopScene(runtime.scenes);
        RegisterSettingsScene(runtime.scenes);
        const fs::path machines = kSource / "data" / "machines";
        RegisterSkinnedMachineScene(runtime.scenes, machines / "tesk.json", machines / "bonus.json");
        Corvala::Slot::RegisterDemoScene(runtime.scenes,
                                         {machines / "tesk.json", machines / "bonus.json", machines / "ways.json"});
        AddStoreNotice(runtime);
    }
    ~Game() { MACHINE_SELECTED::Select({}); }

    // Clones every root of every loaded scene under an inactive holder (so
    // no copy wakes) and compares each copy with its template.
    void CheckEveryClone(std::set<std::string>& kinds, std::vector<std::string>& faults) {
        Platform::World& world = runtime.world;
        std::vector<SceneObject*> roots;
        for (std::size_t s = 0; s < world.sceneCount(); ++s)
            for (std::size_t r = 0; r < world.scene(s).rootCount(); ++r)
                if (SceneObject* root = world.scene(s).root(r); root->IsAlive()) roots.push_back(root);
        // The one-of-a-kind controllers say they cannot be copied; nothing else is said.
        Platform::Log::Capture log;
        SceneObject& holder = world.CreateObject("Clone Holder");
        holder.SetActive(false);
        for (SceneObject* root : roots) {
            SceneObject& copy = world.Instantiate(*root, &holder.transform());
            std::vector<ClonePair> pairs;
            Pair(*root, copy, root->name(), pairs);
            TemplateMemory memory;
            for (const ClonePair& pair : pairs) {
                memory.Add(pair.original, "the object \"" + pair.original->name() + "\"");
                for (const auto& [original, _] : pair.components)
                    memory.Add(dynamic_cast<const void*>(original),
                               KindOf(*original) + " of \"" + pair.original->name() + "\"");
            }
            for (const ClonePair& pair : pairs)
                for (const auto& [original, duplicate] : pair.components) {
                    kinds.insert(KindOf(*original));
                    CompareComponents(*original, *duplicate, memory, pair.path, faults);
                }
        }
        world.Destroy(holder);
        Frames(1);
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.rfind("Cannot copy a component of ", 0), 0u) << line;
    }
};

TEST(CloneReferences, NoCopyOfAnyGameObjectPointsIntoItsTemplate) {
    Game game;
    std::set<std::string> kinds;
    std::vector<std::string> faults;
    // The lobby with the coin shop and the settings over it, a machine with
    // its item shop, bonus round and popups, then the demo's machines; the
    // store's notice on each.
    game.runtime.scenes.Load("Lobby");
    game.Frames(2);
    game.runtime.scenes.Load("Shop", Platform::LoadMode::Additive);
    game.runtime.scenes.Load("Settings", Platform::LoadMode::Additive);
    game.Frames(2);
    game.CheckEveryClone(kinds, faults);
    game.runtime.scenes.Load("Machine");
    game.Frames(2);
    game.CheckEveryClone(kinds, faults);
    game.runtime.scenes.Load("Demo");
    game.Frames(2);
    game.CheckEveryClone(kinds, faults);

    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    // The scan saw the game's components, not an empty world.
    EXPECT_GT(kinds.size(), 30u);
    std::string seen;
    for (const std::string& kind : kinds) seen += " " + kind;
    RecordProperty("kinds", seen);
}

}  // namespace
