#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Assets::Scripts {
class AdvertisementController;
}

namespace Assets::VornGames::Game::Scripts {

// A button that pays with a rewarded video: while it waits its badge dims and a waiting sign shows.
struct RewardedAdButton {
    static constexpr float kWaitingBadgeAlpha = 160.0f / 255.0f;
    static constexpr double kCheckIntervalSeconds = 1.0;

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> badge;
    engine::Handle<engine::GameObject> preloader;

    void SetInteractable(bool interactable) const;
    bool IsInteractable() const;
};

// The small spinning ring a button shows while it waits, hidden to begin with.
engine::GameObject& BuildWaitingSign(engine::GameObject& parent, engine::Vector2 at);

// Asks at once and then after every second of real time whether a rewarded video is loaded, and runs
// `onLoaded` once the first time it is. It never shows the video itself.
engine::Routine RewardedAdCheck(engine::Handle<::Assets::Scripts::AdvertisementController> ads,
                                std::function<void()> onLoaded);

} // namespace Assets::VornGames::Game::Scripts
