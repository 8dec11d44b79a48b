#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Scripts {

class PopupController;
class PageController;
class WarningController;

enum class InformationTextTypes { Error = 0, Warning = 1, Success = 2, DailyChallenge = 3 };

// The floating toast over every scene: a short text that pops in, rises for a moment and fades out,
// its outlines tinted by its type. There is no queue: a new toast replaces the one on screen, and any
// popup, page or warning that closes takes the toast away.
class InformationTextController : public engine::Component {
public:
    static constexpr double kScaleInSeconds = 0.1;
    static constexpr double kRiseSeconds = 2.6;
    static constexpr double kFadeOutSeconds = 0.2;

    InformationTextController();

    // Template parts, wired by the builder: the toast's root and its stacked layers of the same text (the
    // second and third carry the coloured outlines).
    engine::Handle<engine::RectTransform> _informationTextParent;
    std::vector<engine::Handle<engine::Label>> _informationTexts;

    // Replaces any toast on screen. Callers pass -80 and 30; a time-independent toast plays while the
    // game's time is stopped.
    void ShowInfoText(const std::string& infoText, InformationTextTypes infoTextType, float startPosY,
                      float moveOffsetY, bool isTimeIndependent);
    // Takes the toast away at once, without its fade.
    void HideInfoText();
    // Fades every layer to `alpha` over `duration`, all together.
    engine::Sequence FadeInfoText(float alpha, double duration, engine::Ease ease);
    void SetTextOutlineColor(engine::Label& label, engine::Color color);

    bool IsShowing() const;
    engine::Color SecondLayerColor(InformationTextTypes type) const { return _secondLayerColors.at(type); }
    engine::Color ThirdLayerColor(InformationTextTypes type) const { return _thirdLayerColors.at(type); }

protected:
    void Start() override;

private:
    void SetLayerAlpha(engine::Label& label, float alpha);

    engine::Handle<PopupController> _popupController;
    engine::Handle<PageController> _pageController;
    engine::Handle<WarningController> _warningController;
    engine::Sequence _informationTextSequence;
    std::map<InformationTextTypes, engine::Color> _secondLayerColors;
    std::map<InformationTextTypes, engine::Color> _thirdLayerColors;
    engine::Subscription _popupClosed;
    engine::Subscription _pageClosed;
    engine::Subscription _warningClosed;
};

// Builds the toast under `root` on a canvas of its own above every view; the toast starts hidden.
InformationTextController& BuildInformationTextController(engine::GameObject& root);

} // namespace Assets::Scripts
