#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Scripts {

// The timings, places and easings of a reward item's fly-in: it slides in beside its target, lets its
// icon swing, then dives into the target and fades. Start times and lengths in seconds; with these
// values the timeline lasts 1.56 s.
struct CollectItemTimeline {
    double ShowItemMoveDelay = 0.0;
    double ShowItemMoveDuration = 0.16;
    double ShowItemFadeDelay = 0.0;
    double ShowItemFadeDuration = 0.12;
    double ShowImageMoveDelay = 0.16;
    double ShowImageMoveDuration = 0.34;
    double ShowImageRotateDelay = 0.26;
    double ShowImageRotateDuration = 0.54;
    double HideItemMoveDelay = 1.1;
    double HideItemMoveDuration = 0.46;
    double HideItemFadeDelay = 1.48;
    double HideItemFadeDuration = 0.08;
    double HideImageMoveDelay = 1.04;
    double HideImageMoveDuration = 0.46;
    double HideImageRotateDelay = 1.08;
    double HideImageRotateDuration = 0.44;
    double HideImageScaleDelay = 1.3;
    double HideImageScaleDuration = 0.26;

    engine::Vector3 ShowItemInitialOffset{190.0f, 0.0f, 0.0f};
    engine::Vector3 ShowItemTargetOffset{154.0f, 0.0f, 0.0f};
    engine::Vector3 ShowImageInitialPosition{-30.0f, 3.0f, 0.0f};
    engine::Vector3 ShowImageTargetPosition{-38.0f, 3.0f, 0.0f};
    engine::Vector3 ShowImageInitialRotation{0.0f, 0.0f, -12.0f};
    engine::Vector3 ShowImageTargetRotation{0.0f, 0.0f, 0.0f};
    engine::Vector3 HideImageTargetPosition{-30.0f, 3.0f, 0.0f};
    engine::Vector3 HideImageTargetRotation{0.0f, 0.0f, -12.0f};
    engine::Vector3 HideImageTargetScale{1.2f, 1.2f, 1.2f};

    engine::Ease ShowItemMoveEase = engine::Ease::Linear;
    engine::Ease ShowItemFadeEase = engine::Ease::Linear;
    engine::Ease HideItemMoveEase = engine::Ease::InBack;
    engine::Ease HideItemFadeEase = engine::Ease::Linear;

    // The icon's five curves (template data; smooth in and out unless a template sets others).
    std::shared_ptr<const engine::AnimationCurve> ShowImageMoveCurve = SmoothCurve();
    std::shared_ptr<const engine::AnimationCurve> ShowImageRotateCurve = SmoothCurve();
    std::shared_ptr<const engine::AnimationCurve> HideImageMoveCurve = SmoothCurve();
    std::shared_ptr<const engine::AnimationCurve> HideImageRotateCurve = SmoothCurve();
    std::shared_ptr<const engine::AnimationCurve> HideImageScaleCurve = SmoothCurve();

    static std::shared_ptr<const engine::AnimationCurve> SmoothCurve();
    // When the last tween ends.
    double Length() const;
};

// What the gold and the star item share: an icon with an amount that flies into a bar. The menu takes
// items from its pools, prepares them with an amount and a target, and plays (or nests) their timeline.
//
// The completion handed to StartCollectSequence runs exactly once however the timeline ends: at its
// end, or at once when it is cut short (a new timeline, a stop, a new preparation, the item disabled or
// gone), so a bar waiting for it never hangs.
class CollectRewardItem : public engine::Component {
public:
    using Action = std::function<void()>;

    // Template parts, wired by the builder.
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Label> _amountText;
    engine::Handle<engine::RectTransform> _imageRectTransform;
    engine::Handle<engine::RectTransform> _textParentRectTransform;
    engine::Handle<engine::RectTransform> _amountTextRectTransform;
    engine::Handle<engine::RectTransform> _itemRectTransform;
    CollectItemTimeline _timeline;

    // Builds the timeline, makes it the current one (ending the one before) and returns it; it plays by
    // itself on game time unless the caller nests it in a longer one.
    engine::Sequence StartCollectSequence(Action onShowSequenceCompleted);
    // Ends the current timeline, run to its end first when `complete`.
    void StopCollectSequence(bool complete);
    bool IsPlaying() const { return _collectItemSequence.IsAlive(); }

    const engine::Vector3& TargetCollectPosition() const { return _targetCollectPosition; }

protected:
    void Prepare(int amount, engine::Vector3 targetCollectPosition,
                 engine::Handle<engine::RectTransform> targetCollectItemRectTransform);
    void SetAmountText(int amount);
    void ResetItem();

    void OnDisable() override;

private:
    engine::Vector3 _targetCollectPosition;
    engine::Handle<engine::RectTransform> _targetCollectItemRectTransform; // kept; nothing reads it
    engine::Sequence _collectItemSequence;
};

// A coin with an amount, flying into a gold bar.
class CollectGoldItem : public CollectRewardItem {
public:
    void PrepareCollectGoldItem(int amount, engine::Vector3 targetCollectPosition,
                                engine::Handle<engine::RectTransform> targetCollectItemRectTransform) {
        Prepare(amount, targetCollectPosition, std::move(targetCollectItemRectTransform));
    }
    void SetGoldAmountText(int amount) { SetAmountText(amount); }
};

// A star with an amount, flying into a star bar.
class CollectStarItem : public CollectRewardItem {
public:
    void PrepareCollectStarItem(int amount, engine::Vector3 targetCollectPosition,
                                engine::Handle<engine::RectTransform> targetCollectItemRectTransform) {
        Prepare(amount, targetCollectPosition, std::move(targetCollectItemRectTransform));
    }
    void SetStarAmountText(int amount) { SetAmountText(amount); }
};

// A power-up icon.
class CollectPowerUpItem : public engine::Component {
public:
    engine::Handle<engine::Image> _powerUpImage;

    void SetPowerUpImage(const engine::Sprite& powerUpSprite);
};

// The items' views, for the menu's pools: a rounded tag with the icon and the amount.
CollectGoldItem& BuildCollectGoldItem(engine::GameObject& root);
CollectStarItem& BuildCollectStarItem(engine::GameObject& root);
CollectPowerUpItem& BuildCollectPowerUpItem(engine::GameObject& root);

} // namespace Assets::Scripts
