/*
 * Plays the short flight of a reward item into its target and builds the items' views. Prepare
 * puts an item beside the target, still invisible, and StartCollectSequence then lays the slide
 * in, the icon's swing and the dive on one tween sequence. Disabling, preparing or starting anew
 * goes through StopCollectSequence, and a finished and a killed sequence share one stored
 * completion. The build functions set the handles these steps read, and a step whose handle is
 * empty is left out.
 */
#include "framework/ui/widgets/CollectItems.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/GoldBarUI.h"

namespace Assets::Scripts {

using engine::GameObject;
using engine::Vector3;

std::shared_ptr<const engine::AnimationCurve> CollectItemTimeline::SmoothCurve() {
    // Built on the first call and shared by each timeline that keeps its default. It is const, so
    // a template that wants another shape points its field at a new curve.
    static const auto curve =
        std::make_shared<const engine::AnimationCurve>(engine::AnimationCurve::EaseInOut(0.0, 0.0, 1.0, 1.0));
    return curve;
}

// The tweens overlap, so the end is the latest delay plus duration. By default the item's move
// ends at 1.1 + 0.46 = 1.56, while the icon's move is over at 1.04 + 0.46 = 1.5. A tween added to
// StartCollectSequence needs its term here too.
double CollectItemTimeline::Length() const {
    return std::max({ShowItemMoveDelay + ShowItemMoveDuration, ShowItemFadeDelay + ShowItemFadeDuration,
                     ShowImageMoveDelay + ShowImageMoveDuration,
                     ShowImageRotateDelay + ShowImageRotateDuration, HideItemMoveDelay + HideItemMoveDuration,
                     HideItemFadeDelay + HideItemFadeDuration, HideImageMoveDelay + HideImageMoveDuration,
                     HideImageRotateDelay + HideImageRotateDuration,
                     HideImageScaleDelay + HideImageScaleDuration});
}

// Undoes what the last flight left on a reused item, such as the icon's default end scale of 1.2.
// The item's own place and the icon's angle are not touched here; Prepare sets them.
void CollectRewardItem::ResetItem() {
    // A timeline still playing on a reused item ends here, so that it cannot move the new one.
    StopCollectSequence(false);
    if (auto* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
    }
    if (auto* image = _imageRectTransform.Get()) {
        image->GetTransform().SetLocalPosition(_timeline.ShowImageInitialPosition);
        image->GetTransform().SetLocalScale(Vector3::One());
    }
    if (auto* text = _textParentRectTransform.Get()) {
        text->GetTransform().SetLocalPosition({30.0f, 0.0f, 0.0f});
        text->GetTransform().SetLocalScale(Vector3::One());
    }
}

// The target is a local position in the space of the item's parent. With a target x of 100 and the
// default offsets, the item waits at 290, slides to 254 and later dives to 100. ResetItem comes
// first because ending an old timeline can run its completion, which must not see the new target
// half set.
void CollectRewardItem::Prepare(int amount, Vector3 targetCollectPosition,
                                engine::Handle<engine::RectTransform> targetCollectItemRectTransform) {
    ResetItem();
    _targetCollectPosition = targetCollectPosition;
    _targetCollectItemRectTransform = std::move(targetCollectItemRectTransform);
    SetAmountText(amount);
    if (auto* image = _imageRectTransform.Get()) {
        image->GetTransform().SetLocalEulerAngles(_timeline.ShowImageInitialRotation);
    }
    if (auto* item = _itemRectTransform.Get()) {
        item->GetTransform().SetLocalPosition(targetCollectPosition + _timeline.ShowItemInitialOffset);
    }
}

void CollectRewardItem::SetAmountText(int amount) {
    if (auto* text = _amountText.Get()) {
        text->SetText(std::to_string(amount));
    }
}

// The tweens sit at absolute times, so the order of the Insert calls does not decide when they
// play. By default the icon's show move ends at 0.5 and its hide move starts at 1.04; keep such
// pairs apart when retiming, or two tweens write the same property at once.
engine::Sequence CollectRewardItem::StartCollectSequence(Action onShowSequenceCompleted) {
    StopCollectSequence(false);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    const CollectItemTimeline& t = _timeline;
    engine::Sequence sequence = tweens.CreateSequence();

    auto alpha = [&tweens, group = _canvasGroup](float to, double duration) {
        return tweens.To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                [group](float a) {
                                    if (auto* g = group.Get()) {
                                        g->SetAlpha(a);
                                    }
                                },
                                to, duration);
    };
    // Position and rotation tweens hold plain transform pointers, unlike alpha, which asks its
    // handle each time. They count on the link to this object's life, set below, to end the
    // sequence when the item goes.
    auto position = [&tweens](engine::Transform* target, Vector3 to, double duration) {
        return tweens.To<Vector3>([target] { return target->LocalPosition(); },
                                  [target](Vector3 p) { target->SetLocalPosition(p); }, to, duration);
    };
    // If an angle set as -12 reads back as 348, the turn to 0 is still 12 degrees, because the
    // tween takes the shortest way.
    auto rotation = [&tweens](engine::Transform* target, Vector3 to, double duration) {
        return tweens
            .To<Vector3>([target] { return target->LocalEulerAngles(); },
                         [target](Vector3 e) { target->SetLocalEulerAngles(e); }, to, duration)
            .SetShortestAngles();
    };

    engine::Transform* item = _itemRectTransform ? &_itemRectTransform->GetTransform() : nullptr;
    engine::Transform* icon = _imageRectTransform ? &_imageRectTransform->GetTransform() : nullptr;
    if (_canvasGroup) {
        sequence.Insert(t.ShowItemFadeDelay, alpha(1.0f, t.ShowItemFadeDuration).SetEase(t.ShowItemFadeEase));
    }
    if (item != nullptr) {
        sequence.Insert(t.ShowItemMoveDelay, position(item, _targetCollectPosition + t.ShowItemTargetOffset,
                                                      t.ShowItemMoveDuration)
                                                 .SetEase(t.ShowItemMoveEase));
    }
    if (icon != nullptr) {
        sequence.Insert(
            t.ShowImageMoveDelay,
            position(icon, t.ShowImageTargetPosition, t.ShowImageMoveDuration).SetEase(t.ShowImageMoveCurve));
        sequence.Insert(t.ShowImageRotateDelay,
                        rotation(icon, t.ShowImageTargetRotation, t.ShowImageRotateDuration)
                            .SetEase(t.ShowImageRotateCurve));
        sequence.Insert(
            t.HideImageMoveDelay,
            position(icon, t.HideImageTargetPosition, t.HideImageMoveDuration).SetEase(t.HideImageMoveCurve));
        sequence.Insert(t.HideImageRotateDelay,
                        rotation(icon, t.HideImageTargetRotation, t.HideImageRotateDuration)
                            .SetEase(t.HideImageRotateCurve));
    }
    // InBack first draws the item a little away from the target, then pulls it in.
    if (item != nullptr) {
        sequence.Insert(
            t.HideItemMoveDelay,
            position(item, _targetCollectPosition, t.HideItemMoveDuration).SetEase(t.HideItemMoveEase));
    }
    if (icon != nullptr) {
        sequence.Insert(t.HideImageScaleDelay,
                        tweens
                            .To<Vector3>([icon] { return icon->LocalScale(); },
                                         [icon](Vector3 s) { icon->SetLocalScale(s); },
                                         t.HideImageTargetScale, t.HideImageScaleDuration)
                            .SetEase(t.HideImageScaleCurve));
    }
    if (_canvasGroup) {
        sequence.Insert(t.HideItemFadeDelay, alpha(0.0f, t.HideItemFadeDuration).SetEase(t.HideItemFadeEase));
    }

    // The completion runs once: at the end, or when the timeline dies early for any reason.
    auto pending = std::make_shared<Action>(std::move(onShowSequenceCompleted));
    // The action is moved out and the slot emptied before the call, so a kill that follows
    // completion, or one caused by the callback itself, finds nothing to run. The explicit nullptr
    // is needed since a moved-from std::function need not be empty.
    auto deliver = [pending] {
        if (*pending) {
            Action run = std::move(*pending);
            *pending = nullptr;
            run();
        }
    };
    sequence.SetLink(GetGameObject().LifeToken())
        .OnComplete([this, deliver] {
            // Cleared before the callback: a callback that starts the next timeline stores it
            // here, and clearing afterwards would lose it.
            _collectItemSequence = {};
            deliver();
        })
        .OnKill(deliver);
    _collectItemSequence = sequence;
    return sequence;
}

// The member is emptied before Kill, because Kill can run the completion, and a timeline started
// from there must stay the current one.
void CollectRewardItem::StopCollectSequence(bool complete) {
    engine::Sequence current = std::exchange(_collectItemSequence, {});
    current.Kill(complete);
}

// The item keeps the place and alpha it had when cut short, so it needs a new Prepare before it
// plays again.
void CollectRewardItem::OnDisable() {
    StopCollectSequence(false);
}

void CollectPowerUpItem::SetPowerUpImage(const engine::Sprite& powerUpSprite) {
    if (auto* image = _powerUpImage.Get()) {
        image->SetSprite(powerUpSprite);
    }
}

// --- The views -------------------------------------------------------------------------------------------

namespace {

// The tag every reward item shares: a dark rounded well with the icon on its left and the amount beside.
void BuildRewardItem(GameObject& root, CollectRewardItem& item,
                     const std::function<engine::Image&(GameObject&)>& icon, engine::Color tint) {
    auto* rect = root.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        rect = &root.AddComponent<engine::RectTransform>();
    }
    rect->SetSizeDelta({280.0f, 110.0f});
    item._itemRectTransform = *rect;
    item._canvasGroup = root.AddComponent<engine::CanvasGroup>();
    Ui::Panel(root, Ui::Place::Fill(),
              {Ui::Palette::Inset, Ui::Palette::PanelBorder, 4.0f, 55.0f, {0, -6}, Ui::Palette::Shadow});
    GameObject& imageObject = Ui::Node(root, "Image", Ui::Place::Center({96.0f, 96.0f}));
    item._image = icon(imageObject);
    item._imageRectTransform = imageObject.GetComponent<engine::RectTransform>();
    // With the pivot at the left middle, the position marks the text's left edge. ResetItem puts
    // it at x 30, so the 105 wide box ends at 135, inside the tag's half width of 140.
    Ui::Place textPlace = Ui::Place::Center({105.0f, 90.0f});
    textPlace.pivot = {0.0f, 0.5f};
    GameObject& textParent = Ui::Node(root, "TextParent", textPlace);
    item._textParentRectTransform = textParent.GetComponent<engine::RectTransform>();
    engine::Label& amount =
        Ui::Text(textParent, Ui::Place::Fill(), "0", Ui::TextStyle::Amount(), engine::TextAnchor::MiddleLeft);
    amount.SetColor(tint);
    item._amountText = amount;
    item._amountTextRectTransform = amount.GetRectTransform();
    // Prepared items are invisible until they play.
    item._canvasGroup->SetAlpha(0.0f);
}

template <class TItem>
TItem& BuildAmountItem(GameObject& root, const std::function<engine::Image&(GameObject&)>& icon,
                       engine::Color tint) {
    // Holds back the component's Awake until this scope ends, when BuildRewardItem has set the
    // handles.
    engine::Runtime::DeferredAwakeScope wiring(root.GetRuntime());
    TItem& item = root.AddComponent<TItem>();
    BuildRewardItem(root, item, icon, tint);
    return item;
}

} // namespace

CollectGoldItem& BuildCollectGoldItem(GameObject& root) {
    return BuildAmountItem<CollectGoldItem>(root, BuildGoldCoin, Ui::Palette::Gold);
}

CollectStarItem& BuildCollectStarItem(GameObject& root) {
    return BuildAmountItem<CollectStarItem>(
        root,
        [](GameObject& o) -> engine::Image& {
            engine::Image& star = o.AddComponent<engine::Image>();
            star.SetSprite(engine::Sprite::Icon("star", engine::IconShape::Star));
            star.SetColor(Ui::Palette::Star);
            // The star must not catch presses meant for the controls it flies over.
            star.RaycastTarget = false;
            return star;
        },
        Ui::Palette::Star);
}

CollectPowerUpItem& BuildCollectPowerUpItem(GameObject& root) {
    engine::Runtime::DeferredAwakeScope wiring(root.GetRuntime());
    auto& item = root.AddComponent<CollectPowerUpItem>();
    if (root.GetComponent<engine::RectTransform>() == nullptr) {
        root.AddComponent<engine::RectTransform>().SetSizeDelta({120.0f, 120.0f});
    }
    Ui::Panel(root, Ui::Place::Fill(),
              {Ui::Palette::Secondary, Ui::Palette::PanelBorder, 5.0f, 60.0f, {0, -8}, Ui::Palette::Shadow});
    // The diamond shows until SetPowerUpImage puts another sprite in the same image.
    item._powerUpImage =
        Ui::Icon(root, Ui::Place::Fill(22.0f), engine::IconShape::Diamond, Ui::Palette::Text);
    return item;
}

} // namespace Assets::Scripts
