#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ObjectPool.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Tween.h"
#include "framework/models/WeeklyChallengeTypes.h"

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {

// The counter of the weekly challenge's objective blocks collected in this game: the week's objective
// icon and the number that arrived. Each collected block's icon flies from the board onto the counter,
// which then counts one more (one per arrival, also while the double bonus credits two). It shows what
// the scene hands it.
class GameplayWeeklyChallengeObjectiveUI : public engine::Component {
public:
    using WeeklyChallengeTypes = ::Assets::Scripts::WeeklyChallengeTypes;
    static constexpr double CollectFlightSeconds = 0.45;

    // Builds the counter under `safeArea`, below the score bar (hidden).
    void Build(engine::GameObject& safeArea);

    // The icon laid out for the week's theme; runs when the scene starts.
    void ArrangeAppropriateUI();
    static engine::Vector2 GetAppropriateObjectiveImageAnchoredPosition(WeeklyChallengeTypes type);
    static engine::Vector2 GetAppropriateObjectiveImageSizeDelta(WeeklyChallengeTypes type);
    // Degrees about the view axis.
    static float GetAppropriateObjectiveImageRotation(WeeklyChallengeTypes type);

    void ShowUI();
    void HideUI();
    bool IsShown() const;
    void SetCollectedObjectiveAmount(int amount) { _collectedObjectiveAmount = amount; }
    void SetCollectedObjectiveAmountValue(float value) { _collectedObjectiveAmountValue = value; }
    int GetCollectedObjectiveAmount() const { return _collectedObjectiveAmount; }
    void SetObjectiveCollectAmountText(int amount);
    void SetCollectedObjectiveAmountTextStatus(bool status);
    // Writes the count and shows it when above 0.
    void UpdateObjectiveCollectAmountText();
    bool IsCollectAmountTextShown() const;
    const std::string& CollectAmountText() const;

    // One objective flies from `screenPosition` (screen pixels) at `scale` onto the icon.
    void CollectObjectiveFromGivenPosition(engine::Vector2 screenPosition, float scale);
    std::size_t ObjectivesInFlight() const { return _collectingObjectives.size(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LandObjective(engine::GameObject* item);

    engine::GameObject* _root = nullptr;
    engine::Image* _objectiveImage = nullptr;
    engine::Label* _objectiveCollectAmountText = nullptr;
    engine::GameObject* _collectObjectiveItemContainer = nullptr;
    engine::ObjectPool _collectObjectiveItemPool;
    std::vector<engine::GameObject*> _collectingObjectives;
    engine::Tween _iconShake;
    int _collectedObjectiveAmount = 0;
    float _collectedObjectiveAmountValue = 0.0f;
    bool _tearingDown = false;
};

} // namespace Assets::VornGames::Game::Scripts
