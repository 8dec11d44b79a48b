/*
 * Switches a rewarded-video button between ready and waiting, and polls until a video is loaded.
 * The two halves meet in the caller, which locks the button, starts RewardedAdCheck and unlocks it
 * in onLoaded.
 */
#include "gameplay_popups/RewardedAdButton.h"

#include "framework/ui/ViewLayout.h"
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

// A missing button counts as locked, so callers ignore the press.
bool RewardedAdButton::IsInteractable() const {
    const engine::Button* b = button.Get();
    return b != nullptr && b->Interactable();
}

engine::GameObject& BuildWaitingSign(engine::GameObject& parent, engine::Vector2 at) {
    namespace Ui = ::Assets::Scripts::Ui;
    auto& waiting = Ui::Node(parent, "Preloader", Ui::Place::Center({60, 60}, at));
    Ui::Icon(waiting, Ui::Place::Fill(), engine::IconShape::Ring, Ui::Palette::Text);
    waiting.SetActive(false);
    return waiting;
}

engine::Routine RewardedAdCheck(engine::Handle<::Assets::Scripts::AdvertisementController> ads,
                                std::function<void()> onLoaded) {
    for (;;) {
        // The handle is read anew in each round, and a missing service counts as not loaded. The
        // loop has no limit, so the owner has to stop the routine when it is no longer wanted.
        const ::Assets::Scripts::AdvertisementController* service = ads.Get();
        if (service != nullptr && service->IsRewardedVideoLoaded())
            break;
        co_await engine::WaitForSecondsRealtime(RewardedAdButton::kCheckIntervalSeconds);
    }
    if (onLoaded)
        onLoaded();
}

} // namespace Assets::VornGames::Game::Scripts
