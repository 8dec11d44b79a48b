#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the power-up unlocked page and the nickname popup.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

using VornGames::Common::Scripts::PowerUpTypes;

// Unlike the others: no open callback, the close callback last.
class PageArgs::PowerUpUnlockedPageArgs : public PageArgs {
public:
    PowerUpUnlockedPageArgs(engine::Sprite powerUpSprite = {}, std::string powerUpName = {},
                            PowerUpTypes powerUpType = {}, Action onPageCloseAction = {})
        : PageArgs({}, std::move(onPageCloseAction)), PowerUpSprite(std::move(powerUpSprite)),
          PowerUpName(std::move(powerUpName)), PowerUpType(powerUpType) {}
    engine::Sprite PowerUpSprite;
    std::string PowerUpName;
    VornGames::Common::Scripts::PowerUpTypes PowerUpType{};
};

class ChangeNicknamePopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

inline void PageController::ShowPowerUpUnlockedPage(std::shared_ptr<PageArgs::PowerUpUnlockedPageArgs> args) {
    Queue("ShowPowerUpUnlockedPage", _powerUpUnlockedPage, std::move(args));
}

inline void PopupController::ShowChangeNicknamePopup(std::shared_ptr<ChangeNicknamePopupArgs> args) {
    Queue("ShowChangeNicknamePopup", _changeNicknamePopup, std::move(args));
}

} // namespace Assets::Scripts
