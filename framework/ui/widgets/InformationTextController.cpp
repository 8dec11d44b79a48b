/*
 * Shows one toast at a time as a stack of labels carrying the same text, moved by a single
 * sequence on their shared root. ShowInfoText first calls HideInfoText, then writes the layers and
 * starts the sequence, so that two runs do not drive the same root. Start hooks the closing of
 * popups, pages and warnings to that same HideInfoText. The builder at the end fixes the order of
 * the layers and ShowInfoText picks outline colours by that index, so the two must change
 * together.
 */
#include "framework/ui/widgets/InformationTextController.h"

#include <utility>

#include "engine/Color.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"

namespace Assets::Scripts {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {
// The float divisor keeps the channels out of integer arithmetic: 58 becomes about 0.227, where 58
// / 255 would give 0.
constexpr Color Rgba(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
} // namespace

// Both maps need an entry for each toast type, because the lookups go through at(), which throws
// std::out_of_range for a missing key.
InformationTextController::InformationTextController() {
    _secondLayerColors = {
        {InformationTextTypes::Error, Rgba(58, 0, 0, 255)},
        {InformationTextTypes::Warning, Rgba(87, 61, 0, 255)},
        {InformationTextTypes::Success, Rgba(12, 91, 34, 255)},
        {InformationTextTypes::DailyChallenge, Rgba(128, 52, 33, 255)},
    };
    _thirdLayerColors = {
        {InformationTextTypes::Error, Rgba(200, 0, 0, 255)},
        {InformationTextTypes::Warning, Rgba(255, 180, 0, 255)},
        {InformationTextTypes::Success, Rgba(41, 149, 29, 255)},
        {InformationTextTypes::DailyChallenge, Rgba(253, 102, 0, 255)},
    };
}

// The queues are wired by the first frame: any view that closes takes the toast away.
void InformationTextController::Start() {
    // Without a registry the three handles stay empty and nothing is subscribed below; a toast
    // then still ends by its own sequence.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _popupController = registry->PopupController;
        _pageController = registry->PageController;
        _warningController = registry->WarningController;
    }
    if (PopupController* popups = _popupController.Get()) {
        _popupClosed = popups->OnPopupClosed.Subscribe([this] { HideInfoText(); });
    }
    if (PageController* pages = _pageController.Get()) {
        _pageClosed = pages->OnPageClosed.Subscribe([this] { HideInfoText(); });
    }
    if (WarningController* warnings = _warningController.Get()) {
        _warningClosed = warnings->OnWarningClosed.Subscribe([this] { HideInfoText(); });
    }
}

// Reads the root's own active flag, which stays set through the fade and is cleared by
// HideInfoText or by the end of the sequence. A missing root counts as not showing.
bool InformationTextController::IsShowing() const {
    const engine::RectTransform* root = _informationTextParent.Get();
    return root != nullptr && root->GetGameObject().ActiveSelf();
}

// Replaces the whole colour, alpha included, so a caller that wants a certain alpha sets it
// afterwards. A label without an outline is left as it is.
void InformationTextController::SetTextOutlineColor(engine::Label& label, Color color) {
    if (auto* outline = label.GetComponent<engine::Outline>()) {
        outline->SetEffectColor(color);
    }
}

// A layer's alpha covers its outline too, so that a fading toast leaves no rim behind.
void InformationTextController::SetLayerAlpha(engine::Label& label, float alpha) {
    label.SetAlpha(alpha);
    if (auto* outline = label.GetComponent<engine::Outline>()) {
        outline->SetEffectColor(outline->EffectColor().WithAlpha(alpha));
    }
}

void InformationTextController::HideInfoText() {
    // The member is emptied before the kill, so nothing reached from Kill can find the old
    // sequence there. With no toast on screen this works on an empty sequence, which is the case
    // on the first ShowInfoText.
    std::exchange(_informationTextSequence, {}).Kill();
    if (auto* root = _informationTextParent.Get()) {
        root->GetGameObject().SetActive(false);
    }
}

// Builds the fade but neither stores it nor links it to an object's life; ShowInfoText appends it
// to its own sequence, which carries the link.
engine::Sequence InformationTextController::FadeInfoText(float alpha, double duration, engine::Ease ease) {
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Sequence fade = tweens.CreateSequence();
    for (const engine::Handle<engine::Label>& layer : _informationTexts) {
        if (!layer) {
            continue;
        }
        // The lambdas outlive this loop, so they hold their own copy of the handle. A label
        // destroyed during the fade reads as 0 and is no longer written.
        engine::Handle<engine::Label> handle = layer;
        // Join starts each layer's tween at the same moment; appended instead, three layers at 0.2
        // s each would fade one after another for 0.6 s.
        fade.Join(tweens
                      .To<float>([handle] { return handle ? handle->GetAlpha() : 0.0f; },
                                 [this, handle](float a) {
                                     if (engine::Label* label = handle.Get()) {
                                         SetLayerAlpha(*label, a);
                                     }
                                 },
                                 alpha, duration)
                      .SetEase(ease));
    }
    return fade;
}

void InformationTextController::ShowInfoText(const std::string& infoText, InformationTextTypes infoTextType,
                                             float startPosY, float moveOffsetY, bool isTimeIndependent) {
    HideInfoText();
    for (std::size_t i = 0; i < _informationTexts.size(); ++i) {
        engine::Label* layer = _informationTexts[i].Get();
        if (layer == nullptr) {
            continue;
        }
        layer->SetText(infoText);
        // Index 0 is the face and keeps the outline colour it was built with; 1 is the narrow dark
        // rim and 2 the wide bright one.
        if (i == 1) {
            SetTextOutlineColor(*layer, _secondLayerColors.at(infoTextType));
        } else if (i == 2) {
            SetTextOutlineColor(*layer, _thirdLayerColors.at(infoTextType));
        }
        // Comes after the tint, since it rewrites the alpha of the outline's current colour. It
        // also undoes the last fade, which left the layers at 0.
        SetLayerAlpha(*layer, 1.0f);
    }
    engine::RectTransform* root = _informationTextParent.Get();
    if (root == nullptr) {
        return;
    }
    root->SetAnchoredPosition({0.0f, startPosY});
    engine::Transform* t = &root->GetTransform();
    // The scale goes to zero before the root is activated, so the toast does not appear at full
    // size before the pop-in.
    t->SetLocalScale(Vector3::Zero());
    root->GetGameObject().SetActive(true);

    engine::TweenManager& tweens = GetRuntime().Tweens();
    // Taken after the anchored position is set, because the rise is measured from the new place.
    // With an offset of 30 and a local y of -415 the toast ends at -385.
    const float riseTo = t->LocalPosition().y + moveOffsetY;
    GameObject* rootObject = &root->GetGameObject();
    // Pop-in, rise and fade run in turn, 0.1 + 2.6 + 0.2 = 2.9 s in all. The tweens capture raw
    // pointers to the root and its transform, so the link to the root's life token must stay. On
    // completion the root is only deactivated, ready for the next toast.
    _informationTextSequence =
        tweens.CreateSequence()
            .Append(tweens
                        .To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                                     Vector3::One(), kScaleInSeconds)
                        .SetEase(engine::Ease::OutQuad))
            .Append(tweens
                        .To<float>([t] { return t->LocalPosition().y; },
                                   [t](float y) {
                                       const Vector3 p = t->LocalPosition();
                                       t->SetLocalPosition({p.x, y, p.z});
                                   },
                                   riseTo, kRiseSeconds)
                        .SetEase(engine::Ease::OutQuad))
            .Append(FadeInfoText(0.0f, kFadeOutSeconds, engine::Ease::OutQuad))
            .SetTimeMode(isTimeIndependent ? engine::TimeMode::Unscaled : engine::TimeMode::Scaled)
            .SetLink(rootObject->LifeToken())
            .OnComplete([rootObject] { rootObject->SetActive(false); });
}

InformationTextController& BuildInformationTextController(GameObject& root) {
    // Lives until the function returns, so it spans all the wiring below.
    engine::Runtime::DeferredAwakeScope wiring(root.GetRuntime());
    auto& controller = root.AddComponent<InformationTextController>();
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("InformationTextCanvas", 4000, &root);
    // Low on the screen, under the dialogs and the pages' lists, where it covers no button of theirs.
    Ui::Place low = Ui::Place::Center({960, 160});
    // Both anchors sit on one point, so the size stays 960 by 160 whatever the screen. On a safe
    // area 1080 high the anchor is about 205 above the bottom edge, and the startPosY of
    // ShowInfoText counts from there.
    low.anchorMin = low.anchorMax = {0.5f, 0.19f};
    GameObject& toast = Ui::Node(screen.safeArea->GetGameObject(), "InformationText", low);
    controller._informationTextParent = toast.GetComponent<engine::RectTransform>();
    // Back to front: the wide bright rim, the narrow dark rim, then the face.
    struct Layer {
        float rim;
        Color color;
    };
    // The first two colours are only starting values, since ShowInfoText tints those rims by type;
    // the rim widths stay as given here.
    const Layer layers[] = {
        {10.0f, Ui::Palette::Danger}, {5.0f, Ui::Palette::Shadow}, {2.0f, {0.0f, 0.0f, 0.0f, 0.6f}}};
    std::vector<engine::Handle<engine::Label>> backToFront;
    for (const Layer& layer : layers) {
        engine::Label& label =
            Ui::Text(toast, Ui::Place::Fill(), "", {Ui::FontSize::Heading, Ui::Palette::Text, true});
        label.SetWrap(true);
        {
            auto& outline = label.GetGameObject().AddComponent<engine::Outline>();
            outline.SetEffectDistance({layer.rim, -layer.rim});
            outline.SetEffectColor(layer.color);
        }
        // The face is recognised by its address in the array, which works only while the loop
        // takes its elements by reference.
        if (&layer != &layers[2]) {
            Ui::AllowOverlap(label.GetGameObject(),
                             "a rim of the toast: its text drawn thicker behind the face");
        }
        backToFront.push_back(label);
    }
    // Reverses the drawing order, so that index 0 is the face, 1 the narrow rim and 2 the wide
    // rim, as ShowInfoText expects.
    controller._informationTexts = {backToFront[2], backToFront[1], backToFront[0]};
    toast.SetActive(false);
    return controller;
}

} // namespace Assets::Scripts
