#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiParticleSystem.h"
#include "framework/models/RewardModels.h"
#include "framework/models/WeeklyChallengeTypes.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts {

class PowerUpController;
class WeeklyChallengeController;

// The small widget that shows one weekly reward: gold, lives, a power-up (a count or a time of
// unlimited use) or the double bonus. The popup, the reward page and the menu bar all show rewards
// through it.
enum class WeeklyChallengeRewardWidget {
    None,
    Gold,
    Life,
    LifeInfinite,
    PowerUp,
    PowerUpInfinite,
    ObjectiveX2
};

// The widget a reward is shown with; None for rewards that have none (the third and fourth
// power-ups, none, or a double bonus without minutes).
WeeklyChallengeRewardWidget
WeeklyChallengeRewardWidgetOf(const VornGames::Common::Scripts::WeeklyChallengeReward& reward);
// Its amount text: "10000" gold (no separators), "x2" lives, "15m" of unlimited use or bonus, "X1"
// power-ups (the X drawn smaller).
std::string WeeklyChallengeRewardText(const VornGames::Common::Scripts::WeeklyChallengeReward& reward);

// A reward widget of `size` canvas units centred in `parent`, or nothing for a reward without one.
// The double bonus shows the week's objective icon.
engine::GameObject* SpawnWeeklyChallengeRewardUI(
    engine::GameObject& parent, const VornGames::Common::Scripts::WeeklyChallengeReward& reward,
    engine::Vector2 size, const WeeklyChallengeController* weekly, const PowerUpController* powerUps);

// The menu bar's flying objective item: the week's icon with "+amount" under it, a sparkle trail that
// plays while it rises, and a canvas group for its fade.
class WeeklyChallengeObjectiveCollectItemUI : public engine::Component {
public:
    engine::Handle<engine::Image> _objectiveImage;
    engine::Handle<engine::Label> _collectAmountText;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::UiParticleSystem> _collectParticle;

    void InitializeUI(const engine::Sprite& objectiveSprite, int collectAmount);
    void SetCanvasGroupAlpha(float alpha);
    // Stops the particle, clearing it, then plays it with its children.
    void PlayCollectParticle();
    // Stops emitting and clears.
    void StopCollectParticle();
    engine::Tween DOFade(float endValue, double duration, engine::Ease ease);
};

// The flying item, `size` canvas units, centred in `parent`; it starts see-through.
WeeklyChallengeObjectiveCollectItemUI& BuildWeeklyChallengeObjectiveCollectItemUI(engine::GameObject& parent,
                                                                                  engine::Vector2 size);

// An image of a sprite, untinted.
engine::Image& SpriteImage(engine::GameObject& parent, const Ui::Place& place, const engine::Sprite& sprite);

// The themes' own words and colours.
struct WeeklyChallengeThemeTexts {
    const char* title;
    const char* description;
    engine::Color outline;
    engine::Color underlay;
};
// None for a theme outside 1 to 10.
const WeeklyChallengeThemeTexts* WeeklyChallengeThemeTextsOf(WeeklyChallengeTypes type);

// The popups' border scale on a screen of `aspectRatio` (short side over long side): wide screens
// shrink it so that it fits.
float WeeklyChallengePopupBorderScale(float aspectRatio);

} // namespace Assets::Scripts
