/*
 * Turns a weekly challenge reward into a small widget and builds the item that flies when
 * objectives are collected. The widget is chosen in one place, WeeklyChallengeRewardWidgetOf, and
 * both the amount text and the spawned node follow that choice, so the two cannot disagree about a
 * reward. The flying item's builder fills the component's handles, and the component's methods
 * test each handle before use, so they do nothing for a part that is not there. Beside these stand
 * two plain lookups, the theme texts by number and the popup border scale by screen shape.
 */
#include "live/WeeklyChallengeRewardUI.h"

#include <fmt/format.h>

#include "engine/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/Look.h"
#include "live/WeeklyChallengeController.h"
#include "player/PowerUpController.h"

namespace Assets::Scripts {

namespace {

using Reward = VornGames::Common::Scripts::WeeklyChallengeReward;
using PowerUpTypes = VornGames::Common::Scripts::PowerUpTypes;
using RT = WeeklyChallengeRewardTypes;
using W = WeeklyChallengeRewardWidget;

// Takes channels from 0 to 255 and gives an opaque colour; Rgb(255, 167, 38) becomes about 1.0,
// 0.655, 0.149. The float divisor matters, since an integer one would cut every value below 255 to
// 0.
engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Anything other than PowerUp1 comes out as Type2, so it may be asked only about PowerUp1 and
// PowerUp2. The spawning code keeps to this, because no other reward type reaches the power-up
// widgets.
PowerUpTypes PowerUpOf(RT type) {
    return type == RT::PowerUp1 ? PowerUpTypes::Type1 : PowerUpTypes::Type2;
}

// The power-up's small icon from its configuration, or the game's own drawing of it.
engine::Sprite PowerUpSprite(PowerUpTypes type, const PowerUpController* powerUps) {
    // The configured sprite is used only if there is a controller, it has a configuration for the
    // type, and that names a small sprite. If one of these is missing, control drops to the drawn
    // icons below.
    if (powerUps != nullptr) {
        if (const auto* config = powerUps->GetAppropriatePowerUpConfigFromType(type);
            config != nullptr && !config->PowerUpSpriteSmall.empty())
            return engine::SpriteLibrary::Get(config->PowerUpSpriteSmall);
    }
    return type == PowerUpTypes::Type1
               ? engine::Sprite::Icon("hammer", engine::IconShape::Gear, Rgb(255, 167, 38))
               : engine::Sprite::Icon("swap", engine::IconShape::ArrowRight, Rgb(79, 195, 247));
}

} // namespace

WeeklyChallengeRewardWidget WeeklyChallengeRewardWidgetOf(const Reward& reward) {
    // Minutes win over the amount: a life reward with amount 3 and 15 minutes is shown as
    // LifeInfinite with "15m", and the 3 does not appear.
    const bool timed = reward.RewardInfiniteMinutes > 0;
    switch (reward.RewardType) {
    case RT::Gold:
        return W::Gold;
    case RT::Life:
        return timed ? W::LifeInfinite : W::Life;
    case RT::PowerUp1:
    case RT::PowerUp2:
        return timed ? W::PowerUpInfinite : W::PowerUp;
    case RT::ObjectiveX2:
        return timed ? W::ObjectiveX2 : W::None;
    // These types are listed by name rather than caught by a default label, so a compiler that
    // checks enum switches can point here when a new reward type is added.
    case RT::PowerUp3:
    case RT::PowerUp4:
    case RT::None:
        break;
    }
    return W::None;
}

// Switches on the widget, not on the reward type, so the text picks amount or minutes by the same
// rule as the picture. A reward without a widget gives an empty string.
std::string WeeklyChallengeRewardText(const Reward& reward) {
    switch (WeeklyChallengeRewardWidgetOf(reward)) {
    case W::Gold:
        return std::to_string(reward.RewardAmount);
    case W::Life:
        return "x" + std::to_string(reward.RewardAmount);
    case W::PowerUp:
        // The size tag closes before the number, so only the X is shrunk and the amount keeps the
        // label's own size.
        return "<size=26>X</size>" + std::to_string(reward.RewardAmount);
    case W::LifeInfinite:
    case W::PowerUpInfinite:
    case W::ObjectiveX2:
        return std::to_string(reward.RewardInfiniteMinutes) + "m";
    case W::None:
        break;
    }
    return {};
}

engine::Image& SpriteImage(engine::GameObject& parent, const Ui::Place& place, const engine::Sprite& sprite) {
    auto& image = Ui::Node(parent, sprite.name, place).AddComponent<engine::Image>();
    image.SetSprite(sprite);
    // The picture is decoration: with this off it does not catch clicks meant for a button beneath
    // it.
    image.RaycastTarget = false;
    return image;
}

void WeeklyChallengeObjectiveCollectItemUI::InitializeUI(const engine::Sprite& objectiveSprite,
                                                         int collectAmount) {
    if (engine::Image* image = _objectiveImage.Get())
        image->SetSprite(objectiveSprite);
    if (engine::Label* text = _collectAmountText.Get())
        text->SetText("+" + std::to_string(collectAmount));
}

void WeeklyChallengeObjectiveCollectItemUI::SetCanvasGroupAlpha(float alpha) {
    if (engine::CanvasGroup* group = _canvasGroup.Get())
        group->SetAlpha(alpha);
}

void WeeklyChallengeObjectiveCollectItemUI::PlayCollectParticle() {
    if (engine::UiParticleSystem* particle = _collectParticle.Get()) {
        // Clearing first makes a repeated call start from an empty trail instead of mixing with
        // sparks left from the flight before.
        particle->Stop(true, true);
        particle->Play(true);
    }
}

void WeeklyChallengeObjectiveCollectItemUI::StopCollectParticle() {
    if (engine::UiParticleSystem* particle = _collectParticle.Get())
        particle->Stop(true, true);
}

engine::Tween WeeklyChallengeObjectiveCollectItemUI::DOFade(float endValue, double duration,
                                                            engine::Ease ease) {
    // The tween holds a copy of the handle and not `this`, so it may outlast the item. Once the
    // canvas group is gone the getter answers 0 and the setter does nothing.
    engine::Handle<engine::CanvasGroup> fade = _canvasGroup;
    return GetRuntime()
        .Tweens()
        .To<float>([fade] { return fade ? fade->Alpha() : 0.0f; },
                   [fade](float a) {
                       if (fade)
                           fade->SetAlpha(a);
                   },
                   endValue, duration)
        .SetEase(ease);
}

WeeklyChallengeObjectiveCollectItemUI& BuildWeeklyChallengeObjectiveCollectItemUI(engine::GameObject& parent,
                                                                                  engine::Vector2 size) {
    auto& root = Ui::Node(parent, "WeeklyChallengeObjectiveCollectItemUI", Ui::Place::Center(size));
    auto& item = root.AddComponent<WeeklyChallengeObjectiveCollectItemUI>();
    // The handle has to be set before the next line, because SetCanvasGroupAlpha silently skips an
    // empty one and the item would then start visible.
    item._canvasGroup = &root.AddComponent<engine::CanvasGroup>();
    item.SetCanvasGroupAlpha(0.0f);
    // The trail goes off behind the icon.
    auto& trail = Ui::Node(root, "CollectParticle", Ui::Place::Center({20, 20}))
                      .AddComponent<engine::UiParticleSystem>();
    trail.Looping = true;
    trail.Burst = 3;
    // With a lifetime of 0.45 seconds this keeps about 11 sparks alive at once (24 * 0.45),
    // besides the burst; raising either number thickens the trail.
    trail.RateOverTime = 24.0f;
    trail.StartLifetime = 0.45f;
    trail.StartSpeed = 160.0f;
    trail.SetStartSize(16.0f);
    trail.StartColors = {Ui::Palette::Star, Ui::Palette::Gold};
    trail.SetParticleSprite(engine::Sprite::Icon("collect-sparkle", engine::IconShape::Star));
    item._collectParticle = &trail;
    // Sizes are proportions of the whole item: at 150 units the picture is 130 wide, and the label
    // below gets a width of 200 and sits 90 under the centre.
    item._objectiveImage = &SpriteImage(root, Ui::Place::Center(size * (130.0f / 150.0f)),
                                        engine::Sprite::Icon("objective", engine::IconShape::Star));
    item._collectAmountText = &Ui::Text(root, Ui::Place::Center({size.x * 4 / 3, 70}, {0, -size.y * 0.6f}),
                                        "", {Ui::FontSize::Heading, Ui::Palette::Text, true});
    return item;
}

engine::GameObject* SpawnWeeklyChallengeRewardUI(engine::GameObject& parent, const Reward& reward,
                                                 engine::Vector2 size,
                                                 const WeeklyChallengeController* weekly,
                                                 const PowerUpController* powerUps) {
    const W widget = WeeklyChallengeRewardWidgetOf(reward);
    // Leaves before any node is made, so a reward without a widget adds nothing to the parent.
    // Callers have to expect the null.
    if (widget == W::None)
        return nullptr;
    engine::GameObject& root = Ui::Node(parent, "WeeklyChallengeRewardUI", Ui::Place::Center(size));
    const engine::Vector2 iconSize{size.x * 0.62f, size.y * 0.62f};
    // For a size of 100 by 100 the icon is 62 square and raised by 12, so its lower edge is at
    // -19. The amount's box, 34 high and centred at -33, reaches up to -16, so the two barely
    // overlap.
    const Ui::Place icon = Ui::Place::Center(iconSize, {0, size.y * 0.12f});
    switch (widget) {
    case W::Gold:
        Ui::GoldIcon(root, icon);
        break;
    case W::Life:
    case W::LifeInfinite:
        Ui::Icon(root, icon, engine::IconShape::Heart, Ui::Palette::Danger);
        break;
    case W::PowerUp:
    case W::PowerUpInfinite:
        SpriteImage(root, icon, PowerUpSprite(PowerUpOf(reward.RewardType), powerUps));
        break;
    case W::ObjectiveX2: {
        // Stays empty when there is no controller or when it has no icon to give; both cases end
        // in the plain star.
        std::optional<engine::Sprite> theme;
        if (weekly != nullptr)
            theme = weekly->GetCurrentWeeklyChallengeObjectiveIconWithShadowSprite();
        if (theme)
            SpriteImage(root, icon, *theme);
        else
            Ui::Icon(root, icon, engine::IconShape::Star, Ui::Palette::Star);
        auto& times =
            Ui::Text(root, Ui::Place::Center({size.x, size.y * 0.3f}, {size.x * 0.3f, size.y * 0.32f}), "x2",
                     {size.y * 0.22f, Ui::Palette::Star, true});
        // A badge on the picture: a dark rim keeps it readable there.
        auto& rim = times.GetGameObject().AddComponent<engine::Outline>();
        rim.SetEffectColor(Ui::Palette::TextDark);
        rim.SetEffectDistance({2.0f, -2.0f});
        break;
    }
    // Already returned above; the label only keeps the switch complete.
    case W::None:
        break;
    }
    engine::Color amountColour = Ui::Palette::Text;
    // Only counted power-ups get their own colours, white for the first and pale yellow for the
    // second. Timed power-ups keep the common text colour.
    if (widget == W::PowerUp)
        amountColour = reward.RewardType == RT::PowerUp1 ? Rgb(255, 255, 255) : Rgb(255, 224, 130);
    Ui::Text(root, Ui::Place::Center({size.x * 1.2f, size.y * 0.34f}, {0, -size.y * 0.33f}),
             WeeklyChallengeRewardText(reward), {size.y * 0.26f, amountColour, true});
    return &root;
}

const WeeklyChallengeThemeTexts* WeeklyChallengeThemeTextsOf(WeeklyChallengeTypes type) {
    // The row order is the theme number, so a row may not be moved or inserted without changing
    // the enum to match. The table is static, which keeps the returned pointer valid after the
    // call.
    static const WeeklyChallengeThemeTexts kTexts[10] = {
        {"DONUT CHALLENGE!", "Collect Donuts &\nwin great rewards!", Rgb(94, 30, 8), Rgb(164, 104, 57)},
        {"DIAMOND CHALLENGE!", "Collect Diamond &\nwin great rewards!", Rgb(82, 27, 13), Rgb(122, 73, 37)},
        {"SUSHI CHALLENGE!", "Collect Sushi &\nwin great rewards!", Rgb(102, 50, 50), Rgb(105, 80, 25)},
        {"CANDY CHALLENGE!", "Collect Candy &\nwin great rewards!", Rgb(145, 32, 84), Rgb(230, 75, 146)},
        {"BASEBALL CHALLENGE!", "Collect Balls &\nwin great rewards!", Rgb(94, 30, 8), Rgb(164, 104, 57)},
        {"BEAR CHALLENGE!", "Collect Bear &\nwin great rewards!", Rgb(39, 58, 74), Rgb(0, 51, 51)},
        {"PIZZA CHALLENGE!", "Collect Pizza &\nwin great rewards!", Rgb(39, 58, 74), Rgb(0, 51, 51)},
        {"DUCK CHALLENGE!", "Collect Duck &\nwin great rewards!", Rgb(69, 32, 32), Rgb(39, 58, 74)},
        {"UFO CHALLENGE!", "Collect Ufo &\nwin great rewards!", Rgb(2, 31, 43), Rgb(9, 66, 89)},
        {"EGG CHALLENGE!", "Collect Egg &\nwin great rewards!", Rgb(69, 32, 32), Rgb(94, 31, 8)},
    };
    // Themes count from 1 and rows from 0: theme 1 reads row 0 and theme 10 reads row 9, while 0
    // or 11 gives null.
    const int value = static_cast<int>(type);
    return value >= 1 && value <= 10 ? &kTexts[value - 1] : nullptr;
}

float WeeklyChallengePopupBorderScale(float aspectRatio) {
    // Above the limit, scale times aspect ratio stays at 0.55592, so the border keeps fitting as
    // the screen widens: 0.5625 gives 1, and 0.75 gives about 0.741. A ratio of 0 never reaches
    // the division.
    return aspectRatio > 0.565f ? 0.55592f / aspectRatio : 1.0f;
}

} // namespace Assets::Scripts
