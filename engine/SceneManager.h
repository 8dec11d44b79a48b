#pragma once

#include "engine/Event.h"
#include "engine/Scene.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

// Scenes are registered by name with a function that builds their objects. One scene is loaded at a
// time; loading another replaces it at the start of the next frame, except for the objects kept
// with DontDestroyOnLoad.
class SceneManager {
public:
    using Builder = std::function<void(Runtime&)>;

    static constexpr int kDontDestroyOnLoadHandle = -1;

    explicit SceneManager(Runtime& runtime);

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    // Asks for `name` to replace the loaded scene at the start of the next frame. A later request in
    // the same frame wins. An unknown name writes an error and changes nothing.
    void LoadScene(const std::string& name);
    bool IsLoadPending() const { return _pending.has_value(); }

    Scene GetActiveScene() const { return _active; }
    // The scene objects kept across loads belong to.
    Scene DontDestroyOnLoadScene() const { return {kDontDestroyOnLoadHandle, "DontDestroyOnLoad"}; }
    // The scene with that handle when it is loaded (the kept-objects scene included), else none.
    Scene FindScene(int handle) const;

    // Raised after a load: the previous and the new active scene, then the loaded scene.
    Event<Scene, Scene> ActiveSceneChanged;
    Event<Scene, LoadSceneMode> SceneLoaded;
    Event<Scene> SceneUnloaded;

private:
    friend class Runtime;

    void ProcessPendingLoad();

    Runtime& _runtime;
    std::map<std::string, Builder, std::less<>> _builders;
    std::optional<std::string> _pending;
    Scene _active;
    int _nextHandle = 1;
};

} // namespace engine
