/*
 * Finds the MenuPlugIns component on the registry's object. Of adds it when absent; Current only
 * looks, and gives null without a registry or before anything called Of.
 */
#include "menu/MenuPlugIns.h"

#include "framework/registry/ControllerManager.h"

namespace Assets::Scripts {

MenuPlugIns& MenuPlugIns::Of(engine::GameObject& registryObject) {
    if (MenuPlugIns* existing = registryObject.GetComponent<MenuPlugIns>()) {
        return *existing;
    }
    return registryObject.AddComponent<MenuPlugIns>();
}

MenuPlugIns* MenuPlugIns::Current() {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? registry->GetGameObject().GetComponent<MenuPlugIns>() : nullptr;
}

} // namespace Assets::Scripts
