/*
 * Shows a counter of collected weekly objectives and flies an icon from the board onto it for each
 * one. Build must come first: it creates the hidden counter, the layer the flying icons live on
 * and the pool they come from. Start then fits the picture to the week's theme. A collected
 * objective takes an icon from the pool, joins the in-flight list and runs a tween sequence that
 * ends in LandObjective, which gives the icon back, shakes the counter's picture and raises the
 * count. The number therefore follows arrivals, except when no flight can run and it goes up at
 * once.
 */
#include "gameplay/GameplayWeeklyChallengeObjectiveUI.h"

#include <algorithm>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/ViewLayout.h"
#include "live/ChallengeGameplay.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;
namespace S = ::Assets::Scripts;

namespace {
// Position is relative to the anchor and rotation is in degrees about z. The static getters and
// ArrangeAppropriateUI read the same table, so a theme's three values cannot drift apart.
struct ObjectiveLayout {
    engine::Vector2 position;
    engine::Vector2 size;
    float rotation;
};

// How each theme's icon sits in the counter.
ObjectiveLayout LayoutOf(S::WeeklyChallengeTypes type) {
    using T = S::WeeklyChallengeTypes;
    switch (type) {
    case T::DonutChallenge:
    case T::DiamondChallenge:
    case T::SushiChallenge:
    case T::CandyChallenge:
    case T::BaseballChallenge:
        return {{0, 0}, {148, 173}, 0};
    case T::BearChallenge:
        return {{-18.8f, -1.6f}, {203, 195.9f}, 0};
    // The one theme whose picture is turned, by -75 degrees.
    case T::PizzaChallenge:
        return {{-17.3f, 4.6f}, {168, 173}, -75};
    case T::DuckChallenge:
        return {{-16.6f, 3.9f}, {150, 173}, 0};
    case T::UfoChallenge:
        return {{-24.1f, 5.5f}, {196, 188.8f}, 0};
    case T::EggChallenge:
        return {{-7.5f, 4.5f}, {142, 173}, 0};
    case T::None:
        break;
    }
    // Reached for None and for a number that matches no enumerator, which is possible because
    // ArrangeAppropriateUI casts the type it gets. The zero size then leaves the picture without
    // an area.
    return {{0, 0}, {0, 0}, 0};
}
} // namespace

engine::Vector2
GameplayWeeklyChallengeObjectiveUI::GetAppropriateObjectiveImageAnchoredPosition(WeeklyChallengeTypes type) {
    return LayoutOf(type).position;
}

engine::Vector2
GameplayWeeklyChallengeObjectiveUI::GetAppropriateObjectiveImageSizeDelta(WeeklyChallengeTypes type) {
    return LayoutOf(type).size;
}

float GameplayWeeklyChallengeObjectiveUI::GetAppropriateObjectiveImageRotation(WeeklyChallengeTypes type) {
    return LayoutOf(type).rotation;
}

// Everything the other methods reach through pointers is created here. The counter stays hidden
// until ShowUI.
void GameplayWeeklyChallengeObjectiveUI::Build(engine::GameObject& safeArea) {
    // In the top row, right of the gold bar, where it covers neither the board nor the score.
    const Ui::Place counter{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {560.0f, -33.0f}, {280.0f, 110.0f}};
    _root =
        &Ui::Panel(
             safeArea, counter,
             {Ui::Palette::Inset, Ui::Palette::PanelBorder, 5.0f, 40.0f, {0.0f, -8.0f}, Ui::Palette::Shadow})
             .GetGameObject();
    _root->SetName("WeeklyChallengeObjective");
    // The reduction sits on this parent and not on the picture, because LandObjective sets the
    // picture's own scale back to one and shakes it. A 148 by 173 picture comes out at about 81 by
    // 95.
    engine::GameObject& iconPlace =
        Ui::Node(*_root, "ObjectiveIcon", Ui::Place::Center({190, 190}, {-80, 0}));
    // The themes' pictures are sized for a larger counter.
    iconPlace.GetTransform().SetLocalScale({0.55f, 0.55f, 1.0f});
    // Zero size for now; ArrangeAppropriateUI gives it the theme's size.
    _objectiveImage =
        &Ui::Node(iconPlace, "ObjectiveImage", Ui::Place::Center({0, 0})).AddComponent<engine::Image>();
    _objectiveCollectAmountText = &Ui::Text(*_root, Ui::Place::Center({130, 100}, {60, 0}), "0",
                                            Ui::TextStyle::Title(), engine::TextAnchor::MiddleLeft);
    // A longer number shrinks to stay inside the 130 wide box, down to the caption size at the
    // least.
    _objectiveCollectAmountText->SetAutoSize(true);
    _objectiveCollectAmountText->SetAutoSizeMin(Ui::FontSize::Caption);
    // A count of zero is not displayed; UpdateObjectiveCollectAmountText turns the label on once
    // something has been collected.
    _objectiveCollectAmountText->GetGameObject().SetActive(false);
    // The counter only shows: presses go through it.
    _root->AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    _root->SetActive(false);

    // The flying icons cross the whole display.
    _collectObjectiveItemContainer = &Ui::Node(safeArea, "ObjectiveCollectItems", Ui::Place::Fill());
    // The container is a sibling of the counter, so hiding the counter does not hide icons that
    // are still on their way.
    _collectObjectiveItemPool = engine::ObjectPool(
        engine::Template("WeeklyChallengeObjectiveCollectItem",
                         [](engine::GameObject& item) {
                             item.AddComponent<engine::RectTransform>().SetSizeDelta({148, 173});
                             // These icons lie outside the counter's CanvasGroup, so they need
                             // their own switch to let presses through to the board.
                             item.AddComponent<engine::Image>().RaycastTarget = false;
                         }),
        _collectObjectiveItemContainer);
}

void GameplayWeeklyChallengeObjectiveUI::Start() {
    ArrangeAppropriateUI();
}

void GameplayWeeklyChallengeObjectiveUI::OnDestroy() {
    // A flight may still complete while the scene comes down. With this flag set, LandObjective
    // leaves the pool, the picture and the tweens alone.
    _tearingDown = true;
}

void GameplayWeeklyChallengeObjectiveUI::ArrangeAppropriateUI() {
    if (_objectiveImage == nullptr)
        return;
    const auto type = static_cast<WeeklyChallengeTypes>(S::ChallengeGameplay::GetWeeklyChallengeType());
    // Without an icon the picture keeps the sprite it has, while the theme's layout below is still
    // applied.
    if (std::optional<engine::Sprite> icon =
            S::ChallengeGameplay::GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite())
        _objectiveImage->SetSprite(*icon);
    const ObjectiveLayout layout = LayoutOf(type);
    engine::RectTransform& rect = _objectiveImage->GetRectTransform();
    rect.SetAnchoredPosition(layout.position);
    rect.SetSizeDelta(layout.size);
    _objectiveImage->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, layout.rotation));
}

void GameplayWeeklyChallengeObjectiveUI::ShowUI() {
    if (_root != nullptr)
        _root->SetActive(true);
}

void GameplayWeeklyChallengeObjectiveUI::HideUI() {
    if (_root != nullptr)
        _root->SetActive(false);
}

bool GameplayWeeklyChallengeObjectiveUI::IsShown() const {
    return _root != nullptr && _root->ActiveSelf();
}

void GameplayWeeklyChallengeObjectiveUI::SetObjectiveCollectAmountText(int amount) {
    if (_objectiveCollectAmountText != nullptr)
        _objectiveCollectAmountText->SetText(std::to_string(amount));
}

void GameplayWeeklyChallengeObjectiveUI::SetCollectedObjectiveAmountTextStatus(bool status) {
    if (_objectiveCollectAmountText != nullptr)
        _objectiveCollectAmountText->GetGameObject().SetActive(status);
}

// The amount setters only store a number, so the label changes when this is called after them.
void GameplayWeeklyChallengeObjectiveUI::UpdateObjectiveCollectAmountText() {
    SetObjectiveCollectAmountText(_collectedObjectiveAmount);
    SetCollectedObjectiveAmountTextStatus(_collectedObjectiveAmount > 0);
}

bool GameplayWeeklyChallengeObjectiveUI::IsCollectAmountTextShown() const {
    return _objectiveCollectAmountText != nullptr &&
           _objectiveCollectAmountText->GetGameObject().ActiveSelf();
}

const std::string& GameplayWeeklyChallengeObjectiveUI::CollectAmountText() const {
    // The result is a reference, so the case without a label needs a string that outlives the
    // call.
    static const std::string none;
    return _objectiveCollectAmountText != nullptr ? _objectiveCollectAmountText->Text() : none;
}

void GameplayWeeklyChallengeObjectiveUI::CollectObjectiveFromGivenPosition(engine::Vector2 screenPosition,
                                                                           float scale) {
    // Before Build, or while this component is inactive, there is no flight whose end could count
    // the objective. It is counted here instead, without the shake, so that none is lost.
    if (_collectObjectiveItemContainer == nullptr || !IsActiveAndEnabled()) {
        ++_collectedObjectiveAmount;
        _collectedObjectiveAmountValue += 1.0f;
        UpdateObjectiveCollectAmountText();
        return;
    }
    // Pooled icons come back with the state of their last flight, for example a scale of 0.73, so
    // sprite, position and scale are all set again before the new one starts.
    engine::GameObject& item = _collectObjectiveItemPool.Spawn(
        engine::Vector3::Zero(), engine::Quaternion::Identity(), _collectObjectiveItemContainer);
    if (std::optional<engine::Sprite> icon =
            S::ChallengeGameplay::GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite())
        item.GetComponent<engine::Image>()->SetSprite(*icon);
    engine::Transform* t = &item.GetTransform();
    // A screen canvas's world units are the screen's pixels.
    t->SetPosition({screenPosition.x, screenPosition.y, 0.0f});
    t->SetLocalScale({scale, scale, scale});
    // Read once at take-off: the flight does not follow the counter if it moves. Build sets the
    // picture and the container together, so the container check above covers this pointer too.
    const engine::Vector3 target = _objectiveImage->GetTransform().Position();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::GameObject* flying = &item;
    // LandObjective accepts only icons on this list, so the entry has to exist before the sequence
    // can complete.
    _collectingObjectives.push_back(flying);
    // Three tweens start together and last equally long. Horizontal and vertical movement are
    // separate so that they can ease differently: x speeds up steadily, while y first backs away
    // from the target, which bends the path. Unscaled time keeps the icon flying when game time is
    // slowed or stopped, and the link ends the sequence with the icon's life.
    tweens.CreateSequence()
        .Insert(0.0, tweens
                         .To<float>([t] { return t->LocalScale().x; },
                                    [t](float s) {
                                        t->SetLocalScale({s, s, s});
                                    },
                                    0.73f, CollectFlightSeconds)
                         .SetEase(engine::Ease::InQuad))
        .Insert(0.0, tweens
                         .To<float>([t] { return t->Position().x; },
                                    [t](float x) {
                                        // The other coordinate is read afresh, because its own
                                        // tween moves it during the same frames; a stored copy
                                        // would undo that movement.
                                        const engine::Vector3 p = t->Position();
                                        t->SetPosition({x, p.y, p.z});
                                    },
                                    target.x, CollectFlightSeconds)
                         .SetEase(engine::Ease::InQuad))
        .Insert(0.0, tweens
                         .To<float>([t] { return t->Position().y; },
                                    [t](float y) {
                                        const engine::Vector3 p = t->Position();
                                        t->SetPosition({p.x, y, p.z});
                                    },
                                    target.y, CollectFlightSeconds)
                         .SetEase(engine::Ease::InBack))
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetLink(item.LifeToken())
        .OnComplete([this, flying] { LandObjective(flying); });
}

void GameplayWeeklyChallengeObjectiveUI::LandObjective(engine::GameObject* item) {
    const auto it = std::find(_collectingObjectives.begin(), _collectingObjectives.end(), item);
    // An icon that is not listed has already landed, so one flight cannot count twice.
    if (it == _collectingObjectives.end() || _tearingDown)
        return;
    _collectingObjectives.erase(it);
    // Guards against giving back an icon that the pool no longer has out.
    if (_collectObjectiveItemPool.IsSpawned(*item))
        _collectObjectiveItemPool.Despawn(*item);
    // Icons can land in quick succession. A shake that is cut short leaves the picture at some odd
    // scale, and the next would take that as its resting size, so the scale goes back to one
    // before the new shake reads it.
    _iconShake.Kill();
    engine::Transform* icon = &_objectiveImage->GetTransform();
    icon->SetLocalScale(engine::Vector3::One());
    _iconShake = GetRuntime()
                     .Tweens()
                     .Shake<engine::Vector3>([icon] { return icon->LocalScale(); },
                                             [icon](engine::Vector3 s) { icon->SetLocalScale(s); },
                                             {0.4f, 0.4f, 0.4f}, 0.3, 10, 90.0, true)
                     .SetTimeMode(engine::TimeMode::Unscaled)
                     .SetLink(_objectiveImage->GetGameObject().LifeToken());
    // The whole number and its float counterpart rise together, as they do on the path without a
    // flight.
    ++_collectedObjectiveAmount;
    _collectedObjectiveAmountValue += 1.0f;
    UpdateObjectiveCollectAmountText();
}

} // namespace Assets::VornGames::Game::Scripts
