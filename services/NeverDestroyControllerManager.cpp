/*
 * Keeps one manager object alive across scene loads and puts the long-lived controllers on it.
 * Awake settles which copy that is: the first one claims the shared slot, a later one destroys its
 * own object before it has added a controller.
 */
#include "services/NeverDestroyControllerManager.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

namespace {

engine::Handle<NeverDestroyControllerManager>& InstanceSlot() {
    static engine::Handle<NeverDestroyControllerManager> instance;
    return instance;
}

} // namespace

NeverDestroyControllerManager* NeverDestroyControllerManager::Instance() {
    return InstanceSlot().Get();
}

void NeverDestroyControllerManager::Awake() {
    if (Instance() != nullptr) {
        engine::Console::LogWarning("NeverDestroyControllerManager already exist!");
        engine::Destroy(GetGameObject());
        return;
    }
    // The slot is claimed before the controllers are added, so Instance() already answers for code
    // that runs while they are being created.
    InstanceSlot() = engine::Handle<NeverDestroyControllerManager>(this);
    engine::DontDestroyOnLoad(GetGameObject());
    InitializeControllers();
}

void NeverDestroyControllerManager::InitializeControllers() {
    engine::GameObject& object = GetGameObject();
    object.AddComponent<AnalyticsController>();
    object.AddComponent<AdvertisementController>();
    object.AddComponent<PurchaseController>();
}

} // namespace Assets::Scripts
