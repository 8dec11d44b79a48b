/*
 * Applies engine::DontDestroyOnLoad to the component's own object when it wakes.
 */
#include "framework/registry/DontDestroy.h"

#include "engine/GameObject.h"

namespace Assets::Scripts {

void DontDestroy::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
}

} // namespace Assets::Scripts
