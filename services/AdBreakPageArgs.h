#pragma once

#include <functional>
#include <memory>

#include "framework/ui/views/PageController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the ad break page, which the interstitial's show rules open before an interstitial.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class PageArgs::AdBreakPageArgs : public PageArgs {
public:
    AdBreakPageArgs(Action onInterstitialClosed = {}, Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          OnInterstitialClosed(std::move(onInterstitialClosed)) {}
    Action OnInterstitialClosed;
};

inline void PageController::ShowAdBreakPage(std::shared_ptr<PageArgs::AdBreakPageArgs> args) {
    Queue("ShowAdBreakPage", _adBreakPage, std::move(args), true);
}

} // namespace Assets::Scripts
