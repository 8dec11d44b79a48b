#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/ui/widgets/GoldBarUI.h"

namespace Assets::Scripts {

class UserController;
class ConfigController;

// What both concrete bars share: the balance from the ledger and its gold-updated event.
class LedgerGoldBarUI : public BaseGoldBarUI {
protected:
    void Awake() override;
    int GetUserGoldAmount() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    engine::Handle<UserController> _userController;
    engine::Handle<ConfigController> _configController; // kept from the template; nothing reads it

private:
    engine::Subscription _goldUpdated;
};

// The menu scene's bar.
class GoldBarUI : public LedgerGoldBarUI {};
// The gameplay scene's bar.
class GameplayGoldBarUI : public LedgerGoldBarUI {};

} // namespace Assets::Scripts
