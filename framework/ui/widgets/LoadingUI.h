#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace Assets::Scripts {

class SceneLoadingController;

// The animated part of the loading screen: a caption that cycles "LOADING.", "LOADING..", "LOADING...",
// a bar that fills in ever slower stages and rests at 95 %, and its percentage. The bar shows no real
// progress; it only keeps moving while the game works. When the transition service announces a scene
// change the bar runs quickly to 100 %; a screen that comes up while a transition runs takes that
// transition's announcement on its first frame. Everything runs on scaled time and dies with the screen.
class LoadingUI : public engine::Component {
public:
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<engine::Image> _loadingBarFillImage;
    std::vector<engine::Handle<engine::Label>> _loadingBarPercentageTexts;
    std::vector<engine::Handle<engine::Label>> _loadingTexts;
    engine::Tween _fastFillLoadingBarTween;
    engine::Sequence _loadingTextSequence;
    engine::Sequence _loadingBarSequence;
    float _loadingTextSequenceDotInterval = 0.45f;
    float _fastFillLoadingBarTweenDuration = 0.15f;
    engine::Ease _fillEase = engine::Ease::Linear;

    void StartLoadingTextSequence();
    void StopLoadingTextSequence();
    void StartLoadingBarSequence();
    void StopLoadingBarSequence();
    void StartFastFillLoadingBarTween();
    void StopFastFillLoadingBarTween();
    void SetLoadingText(const std::string& text);
    void SetLoadingBarPercentageText(const std::string& text);
    void SetLoadingBarFillAmount(float amount);
    float GetLoadingBarFillAmount() const;
    void SceneChanging(const std::string& oldSceneName, const std::string& newSceneName);

    // "{0}%" of a fill, rounded to the nearest whole percent (halves to the even one).
    static std::string PercentageText(float fillAmount);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween FillTo(float end, double duration);
    void WritePercentage();

    engine::Subscription _sceneChanging;
};

// The loading screen's caption, bar and percentage in the game's look, over the whole parent.
engine::Template LoadingUITemplate();

} // namespace Assets::Scripts
