#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Scripts {

class UserController;
class ConfigController;

// The number on item `item` of the stage path, by the remote variant: 1 counts from the highest
// checkpoint tier, 2 shows that tier and then every fifth tier after it, any other value counts from the
// tier after the highest one passed.
int StagePathItemNumber(int variant, int item, int highestCheckpointTier, int maxPassedTier);
// Whether the item carries a crown: in variant 2 every item after the first, otherwise multiples of 5.
bool StagePathItemHasCrown(int variant, int item, int number);

// A row of the coming stage tiers with a crown on every fifth and a pulsing current item. The menu keeps
// it hidden.
class MenuStagePathBarUI : public engine::Component {
public:
    static constexpr const char* kVariantKey = "stage_menu_checkpoint_tier_ab";

    engine::Handle<engine::RectTransform> _currentPathItem;
    std::vector<engine::Handle<engine::Label>> _stageTexts;
    std::vector<engine::Handle<engine::GameObject>> _crownImages;
    std::shared_ptr<const engine::AnimationCurve> _currentItemScaleCurve;
    double _startDelay = 0.0;
    double _scaleDuration = 1.2;
    engine::Vector2 _targetScale{1.25f, 1.25f};

    void PrepareStagePathUI();
    void PlayStagePathAnimations(const std::function<void(bool)>& onComplete);
    static bool GetIsCheckpointFromTier(int tier) { return tier % 5 == 0; }
    void PrepareStageProgressSliderUI() {}
    void StopCurrentPathItemScaleSequence(bool complete);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<UserController> _userController;
    engine::Handle<ConfigController> _configController;
    int _maxPassedStageTier = 0;
    int _highestStageCheckpointTier = 0;
    engine::Sequence _scaleSequence;
};

MenuStagePathBarUI& BuildMenuStagePathBar(engine::GameObject& parent);

} // namespace Assets::Scripts
