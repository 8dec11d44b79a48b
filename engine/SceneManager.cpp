/*
 * Loading runs in two steps: LoadScene only records a registered name, and ProcessPendingLoad
 * later destroys the active scene's objects and runs the stored builder. Each load takes the next
 * handle, so the first one replaces handle 1 with 2.
 */
#include "engine/SceneManager.h"

#include "engine/Console.h"
#include "engine/Runtime.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime) : _runtime(runtime) {
    _active = Scene{_nextHandle++, ""};
}

void SceneManager::Register(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Console::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    _pending = name;
}

Scene SceneManager::FindScene(int handle) const {
    if (handle == kDontDestroyOnLoadHandle) {
        return DontDestroyOnLoadScene();
    }
    return handle == _active.handle ? _active : Scene{};
}

void SceneManager::ProcessPendingLoad() {
    if (!_pending) {
        return;
    }
    const std::string name = std::move(*_pending);
    // Cleared before any listener or builder runs, so a LoadScene call made by one of them stays
    // pending for the next call.
    _pending.reset();

    const Scene previous = _active;
    _runtime.DestroyScene(previous.handle);
    SceneUnloaded.Invoke(previous);

    _active = Scene{_nextHandle++, name};
    _runtime._sceneForNewObjects = _active.handle;
    {
        Runtime::DeferredAwakeScope scope(_runtime);
        // Always found: LoadScene accepts only registered names, and builders are never erased.
        const auto it = _builders.find(name);
        try {
            it->second(_runtime);
        } catch (const std::exception& e) {
            // A builder that throws leaves its partly built scene active, and both events below
            // are still raised.
            Console::LogException(e, "building scene " + name);
        }
    }
    ActiveSceneChanged.Invoke(previous, _active);
    SceneLoaded.Invoke(_active, LoadSceneMode::Single);
}

} // namespace engine
