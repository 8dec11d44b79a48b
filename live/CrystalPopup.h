/*
 * Declares the popup's state and the steps its other methods are split into. ArrangePopup receives
 * the opener's arguments, the two claim handlers stand for the plain and the multiplied way out,
 * and OnRewardedClosed takes the result of the video as a bool. Work that spans frames is kept in
 * members: a sequence for the indicator, handles for the two routines, and tweens for crystals in
 * flight and the icon. The factor table and the rounding live in CrystalReward.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {

class AdvertisementController;
// This class and the next are named here only as Handle arguments, so a declaration is enough.
// Code that calls into them needs the full type.
class AnalyticsController;
class SupportLogController;

// The crystals of a game, taken as they are or multiplied by the factor under a sweeping indicator in
// exchange for a rewarded video. It grants nothing itself: the opener's callbacks do.
class CrystalPopup : public Popup {
public:
    engine::Handle<engine::Label> _scoreText;
    engine::Handle<engine::Label> _crystalCountText;
    // The multiplier is written three times: text, outline and underlay.
    engine::Handle<engine::Label> _multiplierText;
    engine::Handle<engine::Label> _multiplierOutlineText;
    engine::Handle<engine::Label> _multiplierUnderlayText;
    engine::Handle<engine::RectTransform> _indicator;
    engine::Handle<engine::Button> _claimButton;
    engine::Handle<engine::Button> _adButton;
    engine::Handle<engine::Image> _adIcon;
    engine::Handle<engine::RectTransform> _preloader;
    engine::Handle<engine::RectTransform> _crystalIcon;
    engine::Handle<engine::RectTransform> _crystalItemContainer;
    engine::Template _crystalItemTemplate;

    // The right end of the bar. 1240 lies above CrystalReward's first limit of 974, so the factor
    // there is 1.4, not the 2.0 that _claimMultiplier starts with.
    static constexpr float kIndicatorStartX = 1240.0f;
    static constexpr float kIndicatorY = -109.5f;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnClaimX1CrystalButtonClicked();
    void OnClaimXMoreCrystalButtonClicked();
    void OnRewardedClosed(bool success);

    void StartGamificationSequence();
    void StopGamificationSequence(bool complete);
    void UpdateClaimMultiplierText();
    void SetButtonsInteractableStatus(bool status);
    void SetAdButtonInteractable(bool status);
    void StartCollectCrystals(int count, Action onComplete);
    void StopCollectCrystals();

    float CurrentMultiplier() const { return _claimMultiplier; }
    int ShownCrystalCount() const { return _shownCrystalCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReadMultiplier();
    void ContinueAfterAd();
    void StartAdCheckCoroutine();
    void StopAdCheckCoroutine();
    engine::Routine AdCheck();
    // Count and callback are taken by value, so a body that runs across frames does not lean on
    // the caller's arguments.
    engine::Routine CollectCrystals(int count, Action onComplete);
    void SupportLog(const std::string& line) const;
    // The crystal icon's shake as a crystal lands: its scale restored first.
    void ShakeCrystalIcon();

    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<SupportLogController> _supportLogController;
    int _score = 0;
    int _crystalCount = 0;
    ClaimPlain _onClaimX1;
    // CrystalReward yields factors from 1.4 to 2.0, so the X3 in the name is not a factor the bar
    // can give.
    ClaimWithMultiplier _onClaimX3;
    Action _onPopupClose;
    // CurrentMultiplier answers this value until another is stored. It equals
    // CrystalReward::kDefaultMultiplier and the two should change together.
    float _claimMultiplier = 2.0f;
    int _multipliedCount = 0;
    int _difference = 0;
    int _shownCrystalCount = 0;
    bool _isClaimed = false;
    engine::Sequence _indicatorSequence;
    engine::RoutineHandle _adCheck;
    engine::RoutineHandle _collect;
    engine::ObjectPool _crystalPool;
    bool _hasCrystalPool = false;
    std::vector<engine::Tween> _flying;
    engine::Tween _iconShake;
};

engine::Template CrystalPopupTemplate();

} // namespace Assets::Scripts
