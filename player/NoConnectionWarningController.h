#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace Assets::Scripts {

class NetworkController;

// The small no-connection icon of a scene. It follows the game-server client's connectivity reports:
// offline when the scene opens shows it at once; going offline later shows it only once the connection
// has stayed lost for the time-out (game time), so short drops never flicker it; coming back hides it at
// once.
class NoConnectionWarningController : public engine::Component {
public:
    // The icon; a scene without one runs the component and shows nothing.
    engine::Handle<engine::Image> _noConnectionWifiImage;
    float _noConnectionWarningTimeoutSeconds = 3.0f;

    void InitializeController();
    void OnNetworkConnectionStatusChanged(bool isConnected);
    void ShowWarning();
    void HideWarning();
    void SetNoConnectionWifiImageStatus(bool status);

    bool IsWarningShown() const { return _isNoConnectionWarningShown; }
    bool IsTimeoutPending() const { return _timeout.IsRunning(); }

protected:
    void Start() override { InitializeController(); }
    void OnDestroy() override;

private:
    engine::Routine ShowAfterTimeout();

    engine::Handle<NetworkController> _networkController;
    bool _isNoConnectionWarningShown = false;
    engine::RoutineHandle _timeout;
    engine::Subscription _statusChanged;
};

// Builds the icon in the top-right corner of `parent` (a screen's safe area), hidden.
NoConnectionWarningController& BuildNoConnectionIndicator(engine::GameObject& parent);

} // namespace Assets::Scripts
