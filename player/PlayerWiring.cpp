/*
 * Connects framework controllers to the player's controllers, so that the framework side gets its
 * player data through an adapter, events and callbacks. ConnectPlayerToFramework takes the
 * controllers from the registry, which must therefore be filled before the call. A controller that
 * is absent is skipped and the remaining connections are still made, except that a missing user
 * record ends the wiring after the configuration step.
 */
#include <memory>
#include <optional>
#include <string>

#include "framework/config/ConfigController.h"
#include "framework/config/RemoteConfigPlayer.h"
#include "framework/haptics/VibrationController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/views/WarningController.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

namespace {

// The remote configuration's view of the player: the cloud backend is ready once its door has
// initialised it, and the first-open values are the record's.
class PlayerRemoteConfig : public RemoteConfigPlayer {
public:
    PlayerRemoteConfig(engine::Handle<UserController> user, engine::Handle<FirebaseController> firebase)
        : _user(std::move(user)), _firebase(std::move(firebase)) {}

    bool IsCloudBackendReady() const override {
        // The handle is resolved on each call, so the answer follows the backend's present state;
        // no controller counts as not ready.
        const FirebaseController* firebase = _firebase.Get();
        return firebase != nullptr && firebase->IsInitialized();
    }

    std::optional<FirstOpen> FirstOpenValues() const override {
        const UserController* user = _user.Get();
        if (user == nullptr) {
            // An empty optional tells the caller that there is no record, which differs from a
            // record holding default values.
            return std::nullopt;
        }
        return FirstOpen{user->GetFirstApplicationVersion(), user->GetFirstOpenTimestamp()};
    }

private:
    engine::Handle<UserController> _user;
    engine::Handle<FirebaseController> _firebase;
};

} // namespace

void ConnectPlayerToFramework(ControllerManager& registry) {
    // Done before the user check, so the configuration gets its adapter even without a record;
    // FirstOpenValues then answers with nothing.
    if (ConfigController* config = registry.ConfigController.Get()) {
        config->UsePlayer(
            std::make_unique<PlayerRemoteConfig>(registry.UserController, registry.FirebaseController));
    }
    UserController* user = registry.UserController.Get();
    if (user == nullptr) {
        return;
    }
    // The callbacks below outlive this function, so they capture a copy of the handle and look the
    // record up at each call instead of keeping the raw pointer.
    const engine::Handle<UserController> held = registry.UserController;
    if (VibrationController* vibration = registry.VibrationController.Get()) {
        vibration->FollowVibrationSetting(user->OnUserDataLoaded, [held] {
            const UserController* record = held.Get();
            return record != nullptr && record->GetIsVibrationActive();
        });
    }
    if (WarningController* warnings = registry.WarningController.Get()) {
        warnings->FollowUserBlocked(user->OnUserBlocked);
    }
    if (SceneLoadingController* scenes = registry.SceneLoadingController.Get()) {
        // This link runs the other way: the player record follows an event of the framework.
        user->FollowSceneChanges(scenes->SceneChanging);
    }
    if (SupportLogController* supportLog = registry.SupportLogController.Get()) {
        supportLog->UseUserIdProvider([held] {
            const UserController* record = held.Get();
            return record != nullptr ? record->GetUserId() : std::string();
        });
    }
}

} // namespace Assets::Scripts
