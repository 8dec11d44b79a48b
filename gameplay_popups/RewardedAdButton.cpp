#include "gameplay_popups/RewardedAdButton.h"

#include "services/AdvertisementController.h"

namespace Assets::VornGames::Game::Scripts {

void RewardedAdButton::SetInteractable(bool interactable) const {
    if (engine::Button* b = button.Get())
        b->SetInteractable(interactable);
    if (engine::Image* image = badge.Get())
        image->SetColor({1.0f, 1.0f, 1.0f, interactable ? 1.0f : kWaitingBadgeAlpha});
    if (engine::GameObject* waiting = preloader.Get())
        waiting->SetActive(!interactable);
}

bool RewardedAdButton::IsInteractable() const {
    const engine::Button* b = button.Get();
    return b != nullptr && b->Interactable();
}

engine::Routine RewardedAdCheck(engine::Handle<::Assets::Scripts::AdvertisementController> ads,
                                std::function<void()> onLoaded) {
    for (;;) {
        const ::Assets::Scripts::AdvertisementController* service = ads.Get();
        if (service != nullptr && service->IsRewardedVideoLoaded())
            break;
        co_await engine::WaitForSecondsRealtime(RewardedAdButton::kCheckIntervalSeconds);
    }
    if (onLoaded)
        onLoaded();
}

} // namespace Assets::VornGames::Game::Scripts
