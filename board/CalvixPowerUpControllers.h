#pragma once

#include "board/CalvixBlockStore.h"

#include "engine/Event.h"
#include "framework/models/PowerUpTypes.h"

#include <functional>
#include <memory>

namespace engine {
class TweenManager;
}

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayLevelGeneratorController;
class CalvixGameplayQuintaraController;
class InputGameplayController;
using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

// What an armed power-up needs of the scene around the board: the player's stock and its use, the
// information panel, the blackout, the tutorial's block release and the swap's marker and sound. Each
// default does nothing (and holds no stock).
class ICalvixPowerUpScene {
public:
    virtual ~ICalvixPowerUpScene() = default;
    virtual int GetPowerUpAmount(PowerUpTypes) const { return 0; }
    // Takes one from the stock (none from the tutorial) and reports the use.
    virtual void UsePowerUp(PowerUpTypes, bool /*fromTutorial*/) {}
    virtual void ActivateInformation() {}
    virtual void DeactivateInformation() {}
    virtual void ShowBlackout(PowerUpTypes, bool /*withBoardBlackout*/, bool /*isForTutorial*/,
                              bool /*showInformation*/) {}
    virtual void HideBlackout(PowerUpTypes) {}
    // Every block touchable again (the tutorial's own blocks and the others).
    virtual void ReleaseTutorialBlockItems() {}
    virtual void PlayBlockSelectAudio() {}
    virtual void StartDetectSequence(CalvixBlockHandle) {}
    virtual void ShowFirstSwapMarker(CalvixBlockHandle) {}
    virtual void HideSwapMarkers() {}
    virtual void PlaySwapSound() {}
};

// What every power-up works with: the board, its blocks, the touches and the block under the finger.
struct CalvixPowerUpContext {
    CalvixGameplayQuintaraController& Board;
    CalvixGameplayLevelGeneratorController& Generator;
    InputGameplayController& Input;
    engine::TweenManager& Tweens;
    ICalvixPowerUpScene& Scene;
    std::function<CalvixBlockHandle()> BlockUnderFinger;
};

// One power-up slot: idle, armed (it takes the next tap on the board) or in progress (the board carries
// it out). A use needs stock: a pick without any leaves the board alone and puts the power-up away.
class BaseGameplayPowerUpController {
public:
    BaseGameplayPowerUpController(PowerUpTypes type, CalvixPowerUpContext context);
    virtual ~BaseGameplayPowerUpController() = default;
    BaseGameplayPowerUpController(const BaseGameplayPowerUpController&) = delete;
    BaseGameplayPowerUpController& operator=(const BaseGameplayPowerUpController&) = delete;

    PowerUpTypes Type() const { return _type; }
    bool IsActive() const { return _isActive; }
    bool IsInProgress() const { return _isInProgress; }
    bool IsTutorialActive() const { return _isTutorialActive; }
    void SetTutorialActive(bool active) { _isTutorialActive = active; }

    void Activate();
    void Deactivate();
    // Puts the power-up away whatever it is doing (the game has ended); the tutorial mark stays.
    void ForceDeactivate();
    virtual bool IsActivatable() const;
    bool IsDeactivatable() const { return _isActive && !_isInProgress && !_isTutorialActive; }
    virtual void InitializeVariables();

protected:
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnTouchDown();
    virtual void OnTouchUp() = 0;
    bool HasStock() const;
    // A pick with nothing in stock: the board stays as it is and the power-up is put away.
    void AbortWithoutStock();
    // The common end of a board step: no longer in progress, put away.
    void Finish();
    void InvokeActionAfterGivenTime(float seconds, std::function<void()> action);

    PowerUpTypes _type;
    CalvixPowerUpContext _context;
    bool _isActive = false;
    bool _isInProgress = false;
    bool _isTutorialActive = false;
    bool _isTouchDownCompleted = false;
    bool _isTouchUpCompleted = false;

private:
    // Pending waits die with the power-up.
    std::shared_ptr<const void> _lifeToken = std::make_shared<int>(0);
    engine::Subscription _touchDown;
    engine::Subscription _touchUp;
};

// The hammer and the magnet: the next tap picks one block.
class CalvixSingleBlockPowerUpController : public BaseGameplayPowerUpController {
public:
    using BaseGameplayPowerUpController::BaseGameplayPowerUpController;
    void InitializeVariables() override;

protected:
    void OnDeactivate() override;
    void OnTouchUp() override;
    virtual void OnPicked(CalvixBlockHandle block) = 0;

    CalvixBlockHandle _detectedBlockItem;
    CalvixBlockHandle _lastDetectedBlockItem;
};

class CalvixHammerPowerUpController : public CalvixSingleBlockPowerUpController {
public:
    explicit CalvixHammerPowerUpController(CalvixPowerUpContext context)
        : CalvixSingleBlockPowerUpController(PowerUpTypes::Type1, std::move(context)) {}

protected:
    void OnPicked(CalvixBlockHandle block) override;
};

class CalvixMagnetPowerUpController : public CalvixSingleBlockPowerUpController {
public:
    explicit CalvixMagnetPowerUpController(CalvixPowerUpContext context)
        : CalvixSingleBlockPowerUpController(PowerUpTypes::Type3, std::move(context)) {}

protected:
    void OnPicked(CalvixBlockHandle block) override;
};

// The swap: two taps pick two blocks, which change places 0.4 s after the second.
class CalvixSwapPowerUpController : public BaseGameplayPowerUpController {
public:
    explicit CalvixSwapPowerUpController(CalvixPowerUpContext context)
        : BaseGameplayPowerUpController(PowerUpTypes::Type2, std::move(context)) {}
    void InitializeVariables() override;
    float delayTime = 0.0f; // the swap sound's delay, for the scene's sound

protected:
    void OnDeactivate() override;
    void OnTouchUp() override;

private:
    bool _isFirstBlockItemDetected = false;
    bool _isSecondBlockItemDetected = false;
    CalvixBlockHandle _firstDetectedBlockItem;
    CalvixBlockHandle _secondDetectedBlockItem;
};

// The three slots (hammer, swap, magnet), at most one armed; off until a game starts.
class PowerUpSystemGameplayController {
public:
    PowerUpSystemGameplayController(BaseGameplayPowerUpController& first,
                                    BaseGameplayPowerUpController& second,
                                    BaseGameplayPowerUpController& third)
        : _firstPowerup(first), _secondPowerup(second), _thirdPowerup(third) {}

    // A tap on a held power-up's button: arms it, or puts it away when it is armed; nothing while the
    // system is off or another slot is armed.
    void UseType1PowerUp() { Toggle(_firstPowerup); }
    void UseType2PowerUp() { Toggle(_secondPowerup); }
    void UseType3PowerUp() { Toggle(_thirdPowerup); }
    // At the end of a game: every slot put away.
    void ForceDeactivatePowerUps();
    bool IsAnyPowerUpActive() const;
    void SetPowerUpSystemStatus(bool status) { _powerupSystemStatus = status; }
    bool GetPowerUpSystemStatus() const { return _powerupSystemStatus; }
    void MakeTutorialActive(PowerUpTypes type);

private:
    void Toggle(BaseGameplayPowerUpController& slot);
    BaseGameplayPowerUpController& _firstPowerup;
    BaseGameplayPowerUpController& _secondPowerup;
    BaseGameplayPowerUpController& _thirdPowerup;
    bool _powerupSystemStatus = false;
};
} // namespace Assets::VornGames::Game::Scripts
