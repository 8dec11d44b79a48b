#pragma once

#include <functional>
#include <memory>

#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the crystal popup.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class CrystalPopupArgs : public PopupArgs {
public:
    CrystalPopupArgs(int score = 0, int crystalCount = 0, ClaimPlain onClaimX1 = {},
                     ClaimWithMultiplier onClaimX3 = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Score(score),
          CrystalCount(crystalCount), OnClaimX1(std::move(onClaimX1)), OnClaimX3(std::move(onClaimX3)) {}
    int Score = 0;
    int CrystalCount = 0;
    bool IsFirstCrystalPopup = false; // not in the constructor
    ClaimPlain OnClaimX1;
    ClaimWithMultiplier OnClaimX3;
};

inline void PopupController::ShowCrystalPopup(std::shared_ptr<CrystalPopupArgs> args) {
    Queue("ShowCrystalPopup", _crystalPopup, std::move(args));
}

} // namespace Assets::Scripts
