#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/channel.h"

namespace Platform {

class Scene;
class World;

enum class LoadMode { Single, Additive };

// Scenes by name: each registered as a builder that fills an empty scene.
// Requests wait for the next frame boundary (ApplyPending), so a scene can
// ask to replace itself from inside its own callbacks.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

    // Single replaces every loaded scene; Additive loads on top (a scene
    // already loaded is not loaded twice). False, with a log line, for an
    // unknown name.
    bool Load(std::string_view name, LoadMode mode = LoadMode::Single);
    void Unload(std::string_view name);
    bool IsLoaded(std::string_view name) const;
    bool HasPending() const { return !pending_.empty(); }

    // Carries out the queued requests in order; the main loop calls it between frames.
    void ApplyPending();

    Channel<const Scene&> onLoaded;

private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadMode mode;
    };
    void Build(const std::string& name, LoadMode mode);

    World& world_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Request> pending_;
};

}  // namespace Platform
