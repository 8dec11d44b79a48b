#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/tween/Tween.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/PowerUpsConfig.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Label;
} // namespace engine

namespace Assets::Scripts {
class AudioController;
class PowerUpController;
class UserController;
class ConfigController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

class BaseGameplaySceneController;
class CalvixGameplayTutorialController;
class InputGameplayController;
class PowerUpInformationUI;

// One button of the power-up bar: locked until the player has passed the checkpoint of its number in
// some game, then its stock or a get-more badge. A tap arms the power-up (or puts it away), opens the
// earn offer when none is left, or on a locked button plays a short tooltip. The state is read from
// the player record and the ledger each time it is arranged, never kept.
class GameplayPowerUpItemUI : public engine::Component {
public:
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;
    using PowerUpConfig = ::Assets::VornGames::Common::Scripts::PowerUpConfig;
    using Action = std::function<void()>;

    static constexpr const char* ShowUnlockScoreKey = "power_up_show_unlock_score_ab";
    // The tooltip of a locked button: grow, settle, hold, shrink.
    static constexpr double TooltipGrowSeconds = 0.2;
    static constexpr double TooltipSettleSeconds = 0.2;
    static constexpr double TooltipHoldSeconds = 1.5;
    static constexpr double TooltipShrinkSeconds = 0.1;
    static constexpr int MaxFlyingIcons = 5;

    struct Parts {
        BaseGameplaySceneController* Scene = nullptr;
        PowerUpInformationUI* Information = nullptr;
        const CalvixGameplayTutorialController* Tutorial = nullptr;
        InputGameplayController* Input = nullptr;
        // The score-reward target of a checkpoint tier, shown on a locked button; 0 when unknown.
        std::function<int(int tier)> TargetScoreOfTier;
        // Where earned power-ups fly in from (its origin) and their "+N" rises; the bar makes it.
        engine::GameObject* CollectItemContainer = nullptr;
    };

    // Builds the button's pictures under `parent` for its power-up.
    void Build(engine::GameObject& parent, PowerUpTypes type, PowerUpConfig config, Parts parts);

    void PreparePowerUpItemUI();
    void PreparePowerUpUnlockScoreText();
    void UpdateIsPowerUpUnlockedStatus();
    void ArrangePowerUpUI();
    void RearrangePowerUpUI();
    void SetPowerUpButtonStatus(bool status);
    void OnPowerUpButtonClicked();
    void CloseDialog();
    void CloseDialogIfNotClicked(PowerUpTypes clicked);

    // Flies up to five icons from a world point onto the button and counts its number up from
    // `startPowerUpAmount` to the stock; the callback runs when the last icon has landed. Below 1 the
    // button only unfreezes.
    void CollectPowerUp(int startPowerUpAmount, int powerUpAmount, bool showCollectAmountText,
                        engine::Vector2 collectStartPos, Action onCollectComplete);
    void CompleteCollectPowerUpAnimationsImmediately();

    // While frozen the ledger's events do not redraw the button (a reward being shown).
    bool _powerUpItemUIFreezed = false;

    PowerUpTypes GetPowerUpType() const { return _powerUpType; }
    bool GetIsPowerUpUnlocked() const { return _isPowerUpUnlocked; }
    const PowerUpConfig& GetConfig() const { return _currentPowerUpConfig; }
    bool IsLockShown() const;
    bool IsGetMoreShown() const;
    bool IsAmountShown() const;
    bool IsUnlockScoreShown() const;
    bool IsTooltipShown() const;
    bool IsCollectAmountTextShown() const;
    std::string CollectAmountText() const;
    std::string AmountText() const;
    std::string UnlockScoreText() const;
    engine::Vector3 IconWorldPosition() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TakeControllers();
    int CurrentAmount() const;
    int ShowUnlockScoreStatus() const;
    void ApplyState();
    void PlayTooltip();
    engine::Routine CollectRoutine(int powerUpAmount, int startAmount, engine::Vector3 start,
                                   bool showCollectAmountText);
    void ShowCollectAmountText(int powerUpAmount, engine::Vector3 start);
    void LandIcon(engine::GameObject* icon);

    engine::Handle<Assets::Scripts::UserController> _userController;
    engine::Handle<Assets::Scripts::AudioController> _audioController;
    engine::Handle<Assets::Scripts::PowerUpController> _powerUpController;
    engine::Handle<Assets::Scripts::ConfigController> _configController;
    Parts _parts;
    PowerUpTypes _powerUpType = PowerUpTypes::Type1;
    PowerUpConfig _currentPowerUpConfig;
    bool _isPowerUpUnlocked = false;

    engine::Button* _usePowerUpButton = nullptr;
    engine::GameObject* _lockImage = nullptr;
    engine::GameObject* _lockOverlay = nullptr;
    engine::GameObject* _amountGroup = nullptr;
    engine::GameObject* _addParent = nullptr;
    engine::Label* _amountText = nullptr;
    engine::Label* _unlockScoreText = nullptr;
    engine::GameObject* _unlockScoreGroup = nullptr;
    engine::GameObject* _icon = nullptr;
    engine::GameObject* _tooltip = nullptr;
    engine::Sequence _popUpSequence;
    // The "+N" of a fly-in, rising from where the icons start.
    engine::CanvasGroup* _powerUpCollectAmount = nullptr;
    engine::Label* _powerUpCollectAmountText = nullptr;
    std::vector<engine::Tween> _collectAmountTextTweens;
    double _powerUpCollectAmountTextMoveUpDuration = 1.5;
    double _powerUpCollectAmountTextFadeOutDelay = 1.25;

    // The fly-in under way.
    struct Flight {
        bool active = false;
        int icons = 0;
        int landed = 0;
        int step = 0; // what each landing adds, rounded down; the last one shows the stock
        int running = 0;
        int finalAmount = 0;
        Action onComplete;
    };
    Flight _flight;
    engine::RoutineHandle _collectRoutine;
    std::vector<engine::GameObject*> _collectingPowerUps;
    std::vector<engine::Subscription> _events;
};

// How far over the foot of the safe area the power-up bar reaches, in canvas units: the board stands
// above it.
float PowerUpBarTopFromBottom();

// The row of power-up buttons under the board. Preparing it arranges every button for the player as
// they stand now; the tutorial and the reward flows find a button by its power-up.
class GameplayPowerUpUI : public engine::Component {
public:
    using PowerUpTypes = GameplayPowerUpItemUI::PowerUpTypes;

    // Builds the bar under `safeArea` (hidden), one button per power-up, and the information panel.
    void Build(engine::GameObject& safeArea, GameplayPowerUpItemUI::Parts parts);
    void PreparePowerUpUI();
    void ShowPowerUpUI();
    void HidePowerUpUI();
    bool IsShown() const;
    GameplayPowerUpItemUI* GetPowerUpUIItem(PowerUpTypes type) const;
    GameplayPowerUpItemUI* GetAppropriateMinigamePowerUpItem(PowerUpTypes type) const {
        return GetPowerUpUIItem(type);
    }

    // What a button shows when the configuration has no entry of its power-up.
    static ::Assets::VornGames::Common::Scripts::PowerUpConfig DefaultConfig(PowerUpTypes type);

private:
    engine::GameObject* _powerUpCanvas = nullptr;
    std::vector<GameplayPowerUpItemUI*> _powerUpItemUIList;
};

} // namespace Assets::VornGames::Game::Scripts
