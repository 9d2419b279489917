#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"

namespace Platform {

class Scene;
class SceneObject;
class World;

enum class LoadMode { Single, Additive };

// A screen is the ground a player stands on (the lobby, a machine); an
// overlay is shown over the rest (a shop, the settings) and goes on the
// overlay stack while it is loaded, whatever opened it.
enum class SceneKind { Screen, Overlay };

// Scenes by name: each registered as a builder that fills an empty scene.
// Requests wait for the next frame boundary (ApplyPending), so a scene can
// ask to replace itself from inside its own callbacks.
//
// The overlay stack answers "is something over me?" without naming anyone:
// an overlay scene, or a panel pushed by the scene it lives in (a pay table,
// a window over the machine), covers everything not inside the top overlay.
// Pushes and pops wait for the frame boundary like loads do, so a key that
// closes an overlay is not taken a second time, in the same frame, by what
// lay beneath it. A panel destroyed, or an overlay scene unloaded, leaves
// the stack with it.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(std::string name, Builder builder, SceneKind kind = SceneKind::Screen);
    bool IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

    // Single replaces every loaded scene; Additive loads on top (a scene
    // already loaded is not loaded twice). False, with a log line, for an
    // unknown name.
    bool Load(std::string_view name, LoadMode mode = LoadMode::Single);
    void Unload(std::string_view name);
    bool IsLoaded(std::string_view name) const;
    bool HasPending() const { return !pending_.empty(); }

    // A panel shown over the rest of the game; pushed again, it moves to the top.
    void PushOverlay(SceneObject& panel);
    void PopOverlay(SceneObject& panel);
    // An overlay is open and `object` is not inside the top one: it takes no
    // keys, the top overlay does.
    bool IsCovered(const SceneObject& object) const;
    std::size_t overlayCount() const;

    // Carries out the queued requests in order; the main loop calls it between frames.
    void ApplyPending();

    Channel<const Scene&> onLoaded;

private:
    struct Request {
        enum class Kind { Load, Unload, Push, Pop } kind;
        std::string name;
        LoadMode mode = LoadMode::Additive;
        Weak<SceneObject> panel;
    };
    struct Entry {
        Builder builder;
        SceneKind kind;
    };
    // A loaded overlay scene (by name) or a panel.
    struct Overlay {
        std::string scene;
        Weak<SceneObject> panel;
    };
    void Build(const std::string& name, LoadMode mode);
    void Remove(const Overlay& overlay);
    bool Holds(const Overlay& overlay) const;
    const Overlay* Top() const;

    World& world_;
    std::map<std::string, Entry, std::less<>> builders_;
    std::vector<Request> pending_;
    std::vector<Overlay> overlays_;
};

}  // namespace Platform
