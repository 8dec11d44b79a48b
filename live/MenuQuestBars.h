#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/RewardModels.h"
#include "framework/ui/ViewLayout.h"
#include "player/model/QuestData.h"

namespace Assets::Scripts {

class UserController;
class ChestQuestController;
class PiggyBankQuestController;
class SessionDataController;
class PowerUpController;
class BaseGoldBarUI;
class CollectRewardItem;

// The fill bar both quest bars share: a progress image whose shown fill is start + c / r x multiplier
// (an empty quest shows 6 %, a just-full one 94 %), its fill and unlock sequences, and the colours.
class MenuQuestBarBase : public engine::Component {
public:
    // How the menu lends a flying "+N" item for the bar's animation: spawn one (or none) with the label
    // amount, aimed at the target; give it back when done. Set by the menu scene.
    using SpawnCollectItem = std::function<CollectRewardItem*(int amount, engine::RectTransform& target)>;
    using DespawnCollectItem = std::function<void(CollectRewardItem&)>;

    engine::Handle<engine::Image> _progressImage;
    engine::Handle<engine::RectTransform> _barRectTransform;
    engine::Handle<engine::Button> _button;
    engine::Handle<BaseGoldBarUI> _goldBarUI;
    SpawnCollectItem _spawnCollectItem;
    DespawnCollectItem _despawnCollectItem;

    float _fillProgressImageStartValue = 0.06f;
    float _fillProgressImageMultiplier = 0.88f;
    float _fillProgressImageSequenceFadeDelay = 0.0f;
    float _fillProgressImageSequenceFadeDuration = 0.6f;
    engine::Ease _fillProgressImageSequenceFadeEase = engine::Ease::OutCirc;
    float _unlockProgressImageColorSequenceDuration = 0.5f;
    engine::Ease _unlockProgressImageColorSequenceEase = engine::Ease::OutCubic;
    float _unlockProgressImageScaleSequenceDuration = 0.3f;
    engine::Color _progressImageYellowColor{1.0f, 0.8f, 0.0f, 1.0f};
    engine::Color _progressImageGreenColor{0.3058824f, 0.7960785f, 0.3294118f, 1.0f};

    float CalculateImageFillAmount(int current, int required) const;
    void SetProgressFillAmount(int current, int required);
    engine::Sequence StartFillProgressSequence(float fillAmount, std::function<void()> onComplete);
    void StartUnlockProgressSequence();
    void InvokeActionAfterGivenTime(double waitTime, std::function<void()> actionToInvoke);

    float ShownFill() const { return _progressImage ? _progressImage->FillAmount() : 0.0f; }
    bool IsGreen() const;

protected:
    void SetYellow();
    // A fill of the progress image to `fillAmount`, for a caller's own sequence.
    engine::Sequence MakeFillSequence(float fillAmount, std::function<void()> onComplete);
    // Runs when the unlock sequence has ended.
    virtual void OnUnlockEnded() {}
    void StopSequences();
    // The menu's item flying into `target`, then back to the menu, as the first steps of `sequence`.
    void AppendCollectItem(engine::Sequence& sequence, int labelAmount, engine::RectTransform* target);

    engine::Sequence _fillSequence;
    engine::Sequence _unlockSequence;
    std::vector<engine::RoutineHandle> _waits;
};

// The star chest's side bar of the menu: it plays the stars won in the last game into the chest, turns
// green when a chest is full, and after each chest page flies the chest's gold into the gold bar and its
// power-up onto the Play button.
class MenuStarChestQuestBarUI : public MenuQuestBarBase {
public:
    using ChestQuestReward = VornGames::Common::Scripts::ChestQuestReward;

    engine::Handle<engine::RectTransform> _starChestImageRectTransform;
    engine::Handle<engine::RectTransform> _playButtonRectTransform;
    engine::Template _collectPowerUpItemTemplate;
    engine::Handle<engine::RectTransform> _collectPowerUpItemContainer;
    engine::Handle<engine::Label> _collectPowerUpAmountText;
    float _collectPowerUpRandomMinX = -60.0f, _collectPowerUpRandomMaxX = 60.0f;
    float _collectPowerUpRandomMinY = -60.0f, _collectPowerUpRandomMaxY = 60.0f;
    float _powerUpCollectAmountTextMoveUpDuration = 1.5f;
    float _powerUpCollectAmountTextFadeOutDelay = 1.25f;

    // The stars won since the menu last showed them, played as one sequence; none when there are none.
    std::optional<engine::Sequence>
    PlayStarAnimations(std::function<void(bool)> onPlayStarAnimationsComplete);
    // No reward routine runs in this game: the page-close handler starts the flights itself.
    bool IsCollectRewardsCoroutineActive() const { return false; }
    void OnStarChestQuestButtonClicked();
    void ArrangeAppropriateUI(bool isCollectStarAnimationPlaying);
    void CollectPowerUp(VornGames::Common::Scripts::PowerUpTypes powerUpType, int powerUpAmount,
                        bool showCollectAmountText, std::function<void()> onCollectComplete);
    void CompleteCollectPowerUpAnimationsImmediately();

    int CollectingPowerUps() const { return static_cast<int>(_collectingPowerUps.size()); }
    const std::optional<ChestQuestReward>& ClaimedChestQuestReward() const {
        return _claimedChestQuestReward;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStarChestQuestRewardChestOpen(const ChestQuestReward& reward);
    void OnStarChestQuestRewardPageClose();
    engine::Routine CollectPowerUpRoutine(VornGames::Common::Scripts::PowerUpTypes type, int amount,
                                          std::function<void()> onComplete);
    void ShowPowerUpAmountText(int amount);

    engine::Handle<UserController> _userController;
    engine::Handle<ChestQuestController> _chestQuestController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<PowerUpController> _powerUpController;
    int _lastStarChestQuestStarCollectAmount = 0;
    int _lastStarChestQuestStarCollectTextAmount = 0;
    engine::Vector3 _initialStarChestImageScale{1, 1, 1};
    engine::Vector3 _initialPlayButtonScale{1, 1, 1};
    StarChestQuestData _starChestQuestData;
    std::optional<ChestQuestReward> _claimedChestQuestReward;
    engine::ObjectPool _powerUpPool;
    bool _hasPowerUpPool = false;
    struct FlyingItem {
        engine::Handle<engine::GameObject> item;
        engine::Sequence flight;
    };
    std::vector<FlyingItem> _collectingPowerUps;
    engine::RoutineHandle _collectPowerUpCoroutine;
    engine::Sequence _powerUpTextSequence;
    engine::Subscription _chestOpen;
    engine::Subscription _pageOpen;
    engine::Subscription _pageClose;
};

// The piggy bank's side bar of the menu: it plays the gold put into the bank in the last game, turns
// green with a claim button when the bank is full, and after the bank's page flies the bought gold into
// the gold bar.
class MenuPiggyBankQuestBarUI : public MenuQuestBarBase {
public:
    using PiggyBankQuestReward = VornGames::Common::Scripts::PiggyBankQuestReward;

    engine::Handle<engine::RectTransform> _piggyBankImageRectTransform;
    engine::Handle<engine::RectTransform> _piggyBankTextRectTransform;
    engine::Handle<engine::RectTransform> _claimButtonRectTransform;
    engine::Handle<engine::RectTransform> _piggyBankMagicDustUIParticle;

    std::optional<engine::Sequence>
    PlayGoldAnimations(std::function<void(bool)> onPlayGoldAnimationsComplete);
    void OnPiggyBankQuestButtonClicked();
    void ArrangeAppropriateUI();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnUnlockEnded() override { ArrangeAppropriateUI(); }

private:
    void OnPiggyBankQuestRewardPiggyBankOpen(const PiggyBankQuestReward& reward);
    void OnPiggyBankQuestRewardPageClose();

    engine::Handle<UserController> _userController;
    engine::Handle<PiggyBankQuestController> _piggyBankQuestController;
    engine::Handle<SessionDataController> _sessionDataController;
    int _lastPiggyBankQuestGoldCollectAmount = 0;
    int _lastPiggyBankQuestGoldCollectTextAmount = 0;
    engine::Vector3 _initialPiggyBankImageScale{1, 1, 1};
    PiggyBankQuestData _piggyBankQuestData;
    std::optional<PiggyBankQuestReward> _claimedPiggyBankQuestReward;
    engine::Subscription _bankOpen;
    engine::Subscription _pageOpen;
    engine::Subscription _pageClose;
};

// The two bars in the game's look, under `parent` (the menu's side column).
MenuStarChestQuestBarUI& BuildMenuStarChestQuestBar(engine::GameObject& parent, const Ui::Place& place,
                                                    engine::Handle<BaseGoldBarUI> goldBarUI,
                                                    engine::Handle<engine::RectTransform> playButton);
MenuPiggyBankQuestBarUI& BuildMenuPiggyBankQuestBar(engine::GameObject& parent, const Ui::Place& place,
                                                    engine::Handle<BaseGoldBarUI> goldBarUI);

} // namespace Assets::Scripts
