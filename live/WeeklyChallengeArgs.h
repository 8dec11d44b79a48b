#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"
#include "player/model/WeeklyChallengeData.h"

// What opens the weekly challenge's reward page and popups.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

// The objective to claim and the one after it; either may be none (the week's last objective has no
// next one).
class PageArgs::WeeklyChallengeRewardPageArgs : public PageArgs {
public:
    WeeklyChallengeRewardPageArgs(
        std::optional<WeeklyChallengeObjective> currentWeeklyChallengeObjective = {},
        std::optional<WeeklyChallengeObjective> nextWeeklyChallengeObjective = {},
        std::function<void(const WeeklyChallengeObjective&)> onClaim = {}, Action onPageOpen = {},
        Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          CurrentWeeklyChallengeObjective(std::move(currentWeeklyChallengeObjective)),
          NextWeeklyChallengeObjective(std::move(nextWeeklyChallengeObjective)), OnClaim(std::move(onClaim)) {
    }
    std::optional<WeeklyChallengeObjective> CurrentWeeklyChallengeObjective;
    std::optional<WeeklyChallengeObjective> NextWeeklyChallengeObjective;
    std::function<void(const WeeklyChallengeObjective&)> OnClaim;
};

class WeeklyChallengeProgressPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

class WeeklyChallengeInfoPopupArgs : public PopupArgs {
public:
    using PopupArgs::PopupArgs;
};

inline void
PageController::ShowWeeklyChallengeRewardPage(std::shared_ptr<PageArgs::WeeklyChallengeRewardPageArgs> args) {
    Queue("ShowWeeklyChallengeRewardPage", _weeklyChallengeRewardPage, std::move(args));
}

inline void
PopupController::ShowWeeklyChallengeProgressPopup(std::shared_ptr<WeeklyChallengeProgressPopupArgs> args) {
    Queue("ShowWeeklyChallengeProgressPopup", _weeklyChallengeProgressPopup, std::move(args));
}

inline void
PopupController::ShowWeeklyChallengeInfoPopup(std::shared_ptr<WeeklyChallengeInfoPopupArgs> args) {
    Queue("ShowWeeklyChallengeInfoPopup", _weeklyChallengeInfoPopup, std::move(args));
}

} // namespace Assets::Scripts
