/*
 * Fills a row of stage numbers with crowns and keeps its current item pulsing.
 * BuildMenuStagePathBar makes the items with empty texts and hidden crowns; PrepareStagePathUI
 * then reads the player's tiers and the remote variant, asks the two free functions for numbers
 * and crowns, and starts the endless pulse. The build has to come first, because preparing walks
 * the lists it fills. The pulse is held in one sequence, which is stopped before a new one starts
 * and when the component is destroyed.
 */
#include "menu/MenuStagePathBarUI.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "player/UserController.h"

namespace Assets::Scripts {

int StagePathItemNumber(int variant, int item, int highestCheckpointTier, int maxPassedTier) {
    switch (variant) {
    case 1:
        // With a checkpoint tier of 10 the items read 10, 11, 12 and so on.
        return highestCheckpointTier + item;
    case 2:
        if (item == 0) {
            return highestCheckpointTier;
        }
        {
            // The multiple of 5 at or below h + 5j, rounded toward minus infinity.
            const int n = highestCheckpointTier + 5 * item;
            // Integer division truncates toward zero, so a negative n with a remainder needs one
            // less: -2 / 5 is 0, corrected to -1, which gives -5. For a checkpoint tier of 7, item
            // 1 has n = 12 and shows 10.
            const int q = n / 5 - ((n % 5 != 0 && n < 0) ? 1 : 0);
            return 5 * q;
        }
    default:
        return maxPassedTier + item + 1;
    }
}

bool StagePathItemHasCrown(int variant, int item, int number) {
    // Variant 2 goes by position, so its first item has no crown even when its number is 10.
    // Elsewhere the number decides, and 0 counts as a multiple of 5.
    return variant == 2 ? item >= 1 : MenuStagePathBarUI::GetIsCheckpointFromTier(number);
}

void MenuStagePathBarUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _configController = registry->ConfigController;
    }
}

void MenuStagePathBarUI::OnDestroy() {
    StopCurrentPathItemScaleSequence(false);
}

void MenuStagePathBarUI::PrepareStagePathUI() {
    const UserController* user = _userController.Get();
    // A missing user counts as tier 0 and a missing config as variant 0, so the row then reads 1,
    // 2, 3 and so on.
    _maxPassedStageTier = user != nullptr ? user->GetMaxPassedStageRewardProgressTier() : 0;
    _highestStageCheckpointTier = user != nullptr ? user->GetHighestStageRewardProgressCheckpointTier() : 0;
    ConfigController* config = _configController.Get();
    const int variant = config != nullptr ? config->GetIntConfig(kVariantKey) : 0;
    for (std::size_t j = 0; j < _stageTexts.size(); ++j) {
        const int item = static_cast<int>(j);
        const int number =
            StagePathItemNumber(variant, item, _highestStageCheckpointTier, _maxPassedStageTier);
        if (engine::Label* text = _stageTexts[j].Get()) {
            text->SetText(std::to_string(number));
        }
        // Crowns are only ever switched on.
        if (j < _crownImages.size() && StagePathItemHasCrown(variant, item, number)) {
            if (engine::GameObject* crown = _crownImages[j].Get()) {
                crown->SetActive(true);
            }
        }
    }
    engine::RectTransform* current = _currentPathItem.Get();
    if (current == nullptr) {
        return;
    }
    engine::Transform* t = &current->GetTransform();
    // The pulse swings between this scale and _targetScale, so the item is put back here before a
    // new pulse is built; otherwise a repeated call could start from wherever the old one had got
    // to.
    t->SetLocalScale({1.1f, 1.1f, 1.1f});
    StopCurrentPathItemScaleSequence(false);
    engine::Tween pulse = GetRuntime().Tweens().To<engine::Vector3>(
        [t] { return t->LocalScale(); }, [t](engine::Vector3 s) { t->SetLocalScale(s); },
        {_targetScale.x, _targetScale.y, 1.0f}, _scaleDuration);
    if (_currentItemScaleCurve) {
        pulse.SetEase(_currentItemScaleCurve);
    }
    _scaleSequence = GetRuntime().Tweens().CreateSequence().AppendInterval(_startDelay).Append(pulse);
    // The loop has no end of its own and its setter holds a raw transform pointer, so it is tied
    // to the life of the item.
    _scaleSequence.SetLoops(-1, engine::LoopType::Yoyo).SetLink(current->GetGameObject().LifeToken());
}

void MenuStagePathBarUI::PlayStagePathAnimations(const std::function<void(bool)>& onComplete) {
    // The callback runs before this method returns, and it receives false.
    if (onComplete) {
        onComplete(false);
    }
}

void MenuStagePathBarUI::StopCurrentPathItemScaleSequence(bool complete) {
    // The member is emptied before the kill, so anything that runs during the kill already finds
    // no current sequence.
    engine::Sequence s = _scaleSequence;
    _scaleSequence = {};
    s.Kill(complete);
}

MenuStagePathBarUI& BuildMenuStagePathBar(engine::GameObject& parent) {
    constexpr int kItems = 5;
    engine::GameObject& root = Ui::Node(parent, "MenuStagePathBar", Ui::Place::Center({900, 200}));
    auto& bar = root.AddComponent<MenuStagePathBarUI>();
    for (int i = 0; i < kItems; ++i) {
        // Items are 150 wide and 170 apart, which leaves gaps of 20 and puts the centres at -340,
        // -170, 0, 170 and 340.
        engine::GameObject& item = Ui::Node(root, "PathItem" + std::to_string(i),
                                            Ui::Place::Center({150, 150}, {-340.0f + 170.0f * i, 0}));
        Ui::Panel(item, Ui::Place::Fill(), Ui::PanelStyle::Inset());
        bar._stageTexts.emplace_back(&Ui::Text(item, Ui::Place::Fill(), "", Ui::TextStyle::Heading()));
        engine::GameObject& crown =
            Ui::Icon(item, Ui::Place::Center({70, 70}, {0, 90}), engine::IconShape::Star, Ui::Palette::Gold)
                .GetGameObject();
        // Hidden from the start, because PrepareStagePathUI switches crowns on but not off.
        crown.SetActive(false);
        bar._crownImages.emplace_back(&crown);
        if (i == 0) {
            bar._currentPathItem = item.GetComponent<engine::RectTransform>();
        }
    }
    return bar;
}

} // namespace Assets::Scripts
