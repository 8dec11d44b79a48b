#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace platform {
class AdMediation;
}

namespace Assets::Scripts {

// The desktop's stand-in for what an ad network would draw: while the mediation SDK has a full-screen
// ad on screen, a panel over everything that the player closes (a rewarded one hands out its reward
// when closed), and while the banner is shown, a strip along the bottom of the screen. It follows the
// SDK each frame and keeps nothing of its own.
class AdPlaceholderView : public engine::Component {
public:
    engine::Handle<engine::GameObject> _fullScreen;
    engine::Handle<engine::GameObject> _banner;
    engine::Handle<engine::GameObject> _rewardedCaption;
    engine::Handle<engine::GameObject> _interstitialCaption;

    void Use(platform::AdMediation& mediation, std::string bannerUnit);
    void Close();

protected:
    void Update() override;

private:
    platform::AdMediation* _mediation = nullptr;
    std::string _bannerUnit;
};

// Builds the placeholder on its own canvas above every other screen.
AdPlaceholderView& BuildAdPlaceholderView(engine::GameObject& parent);

} // namespace Assets::Scripts
