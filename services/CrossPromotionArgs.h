#pragma once

#include <functional>
#include <memory>

#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the cross-promotion popups.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class CrossPromotionPopupArgs : public PopupArgs {
public:
    CrossPromotionPopupArgs(int crossPromotionType = 0, Action onPlay = {}, Action onPopupOpen = {},
                            Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), CrossPromotionType(crossPromotionType),
          OnPlay(std::move(onPlay)) {}
    int CrossPromotionType = 0;
    Action OnPlay;
};

inline void PopupController::ShowCrossPromotionType3Popup(std::shared_ptr<CrossPromotionPopupArgs> args) {
    Queue("ShowCrossPromotionType3Popup", _crossPromotionType3Popup, std::move(args));
}

inline void PopupController::ShowCrossPromotionType4Popup(std::shared_ptr<CrossPromotionPopupArgs> args) {
    Queue("ShowCrossPromotionType4Popup", _crossPromotionType4Popup, std::move(args));
}

} // namespace Assets::Scripts
