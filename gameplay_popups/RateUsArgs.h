#pragma once

#include <functional>
#include <memory>

#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the rate-us popup.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class RateUsPopupArgs : public PopupArgs {
public:
    RateUsPopupArgs(Action onLaterButtonClicked = {}, std::function<void(float)> onStarButtonClicked = {},
                    std::function<void(float)> onRateButtonClicked = {}, Action onPopupOpen = {},
                    Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          OnLaterButtonClicked(std::move(onLaterButtonClicked)),
          OnStarButtonClicked(std::move(onStarButtonClicked)),
          OnRateButtonClicked(std::move(onRateButtonClicked)) {}
    Action OnLaterButtonClicked;
    std::function<void(float starAmount)> OnStarButtonClicked;
    std::function<void(float rateStarAmount)> OnRateButtonClicked;
};

inline void PopupController::ShowRateUsPopup(std::shared_ptr<RateUsPopupArgs> args) {
    Queue("ShowRateUsPopup", _rateUsPopup, std::move(args));
}

} // namespace Assets::Scripts
