/*
 * Turns taps on the board into uses of a hammer, magnet or swap. Activate takes block detection
 * away from the board and subscribes to touches, a completed tap is resolved to a block through
 * the context, and the concrete controller hands that block to the board. The board's callback
 * leads to Finish, which puts the slot away and gives detection back. The active and in-progress
 * flags gate this path: an active slot can't be armed again, and one in progress refuses
 * Deactivate. The slot system on top lets a button arm a slot only while the others are inactive.
 */
#include "board/CalvixPowerUpControllers.h"

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/InputGameplayController.h"

#include "engine/tween/TweenManager.h"

namespace Assets::VornGames::Game::Scripts {
BaseGameplayPowerUpController::BaseGameplayPowerUpController(PowerUpTypes type, CalvixPowerUpContext context)
    : _type(type), _context(std::move(context)) {}

void BaseGameplayPowerUpController::InitializeVariables() {
    _isActive = false;
    _isInProgress = false;
    _isTouchDownCompleted = false;
}

// Arming also depends on the board's own state, so a button press can be refused although the slot
// is idle.
bool BaseGameplayPowerUpController::IsActivatable() const {
    return !_isActive && !_isInProgress && _context.Board.IsDetectQuintaraItemAvailable();
}

void BaseGameplayPowerUpController::Activate() {
    if (!IsActivatable())
        return;
    _isActive = true;
    _context.Scene.ActivateInformation();
    OnActivate();
}

// Refused while the board works or a tutorial is on, so a caller can't assume the slot is inactive
// afterwards.
void BaseGameplayPowerUpController::Deactivate() {
    if (!IsDeactivatable())
        return;
    _isActive = false;
    _isInProgress = false;
    _context.Scene.DeactivateInformation();
    OnDeactivate();
}

// Skips the IsDeactivatable check and runs OnDeactivate even on an idle slot, so overrides must
// tolerate a call with nothing armed. The information panel isn't touched here; AbortWithoutStock
// closes it itself.
void BaseGameplayPowerUpController::ForceDeactivate() {
    _isActive = false;
    _isInProgress = false;
    OnDeactivate();
}

void BaseGameplayPowerUpController::OnActivate() {
    if (!_isTutorialActive)
        _context.Scene.ShowBlackout(_type, true, false, true);
    // The board stops detecting blocks while the slot is armed, so a tap is a pick and doesn't
    // also start a chain.
    _context.Board.SetIsBlockDetectActiveStatus(false);
    _touchDown = _context.Input.OnTouchDown.Subscribe([this] { OnTouchDown(); });
    _touchUp = _context.Input.OnTouchUp.Subscribe([this] { OnTouchUp(); });
}

// Undoes OnActivate. Overrides call this first and then clear their own picks.
void BaseGameplayPowerUpController::OnDeactivate() {
    _touchDown.Reset();
    _touchUp.Reset();
    _isTouchDownCompleted = false;
    _context.Scene.HideBlackout(_type);
    _context.Board.SetIsBlockDetectActiveStatus(true);
}

// Opens a new tap. A release counts only after a press seen here, so letting go of a touch that
// began before arming picks nothing.
void BaseGameplayPowerUpController::OnTouchDown() {
    _isTouchDownCompleted = true;
    _isTouchUpCompleted = false;
}

bool BaseGameplayPowerUpController::HasStock() const {
    return _context.Scene.GetPowerUpAmount(_type) > 0;
}

// Uses the forced way because Deactivate would refuse during a tutorial, or after the magnet has
// already set its in-progress flag.
void BaseGameplayPowerUpController::AbortWithoutStock() {
    _context.Scene.DeactivateInformation();
    ForceDeactivate();
}

void BaseGameplayPowerUpController::Finish() {
    // Must be cleared first, since Deactivate refuses a slot in progress.
    _isInProgress = false;
    Deactivate();
}

// The link to the life token matters because callers capture a raw this: the wait must not fire
// once the controller is gone.
void BaseGameplayPowerUpController::InvokeActionAfterGivenTime(float seconds, std::function<void()> action) {
    _context.Tweens.CreateSequence()
        .SetLink(_lifeToken)
        .InsertCallback(seconds, [action = std::move(action)] {
            if (action)
                action();
        });
}

// ---- Hammer and magnet --------------------------------------------------------------------------------

void CalvixSingleBlockPowerUpController::InitializeVariables() {
    BaseGameplayPowerUpController::InitializeVariables();
    _isTouchUpCompleted = false;
    _detectedBlockItem = {};
}

void CalvixSingleBlockPowerUpController::OnDeactivate() {
    BaseGameplayPowerUpController::OnDeactivate();
    _detectedBlockItem = {};
    _isTouchUpCompleted = false;
}

// Before a pick both handles are empty and compare equal. An accepted pick leaves the last one
// empty and the detected one set, so they differ and later taps stop here until OnDeactivate
// clears the pick.
void CalvixSingleBlockPowerUpController::OnTouchUp() {
    if (!_isTouchDownCompleted || _isTouchUpCompleted)
        return;
    _isTouchUpCompleted = true;
    // From an accepted pick until the power-up is put away, taps do nothing.
    if (!(_detectedBlockItem == _lastDetectedBlockItem))
        return;
    _lastDetectedBlockItem = _detectedBlockItem;
    _detectedBlockItem = _context.BlockUnderFinger ? _context.BlockUnderFinger() : CalvixBlockHandle{};
    // A tap beside the blocks cancels. In a tutorial Deactivate refuses, the handles stay empty
    // and the next tap may pick again.
    if (!_detectedBlockItem) {
        Deactivate();
        return;
    }
    OnPicked(_detectedBlockItem);
}

void CalvixHammerPowerUpController::OnPicked(CalvixBlockHandle block) {
    // Checked in a tutorial too, although a tutorial use takes nothing from the stock.
    if (!HasStock()) {
        AbortWithoutStock();
        return;
    }
    _isInProgress = true;
    _context.Scene.UsePowerUp(_type, _isTutorialActive);
    _context.Scene.HideBlackout(_type);
    _context.Scene.DeactivateInformation();
    _context.Board.ProcessHammerPowerUp(block, [this](bool) { Finish(); });
}

void CalvixMagnetPowerUpController::OnPicked(CalvixBlockHandle block) {
    _isInProgress = true;
    // Asked before the stock, so a block the magnet can't work on costs nothing.
    if (!_context.Board.CheckIfMagnetIsUsable(block)) {
        _isInProgress = false;
        Deactivate();
        return;
    }
    if (!HasStock()) {
        AbortWithoutStock();
        return;
    }
    _context.Scene.UsePowerUp(_type, _isTutorialActive);
    _context.Scene.DeactivateInformation();
    _context.Scene.ReleaseTutorialBlockItems();
    _context.Scene.HideBlackout(_type);
    _context.Board.ProcessMagnetPowerUp(block, [this](bool) { Finish(); });
}

// ---- Swap ---------------------------------------------------------------------------------------------

void CalvixSwapPowerUpController::InitializeVariables() {
    BaseGameplayPowerUpController::InitializeVariables();
    _isFirstBlockItemDetected = _isSecondBlockItemDetected = false;
    _firstDetectedBlockItem = _secondDetectedBlockItem = {};
}

void CalvixSwapPowerUpController::OnDeactivate() {
    BaseGameplayPowerUpController::OnDeactivate();
    _isFirstBlockItemDetected = _isSecondBlockItemDetected = false;
    _firstDetectedBlockItem = _secondDetectedBlockItem = {};
    _context.Scene.HideSwapMarkers();
}

// Runs once per tap: the first stores a block and waits, the second starts the exchange. Once both
// are stored, further taps are ignored.
void CalvixSwapPowerUpController::OnTouchUp() {
    if (!_isTouchDownCompleted || _isTouchUpCompleted)
        return;
    _isTouchUpCompleted = true;
    if (_isFirstBlockItemDetected && _isSecondBlockItemDetected)
        return;
    const CalvixBlockHandle block =
        _context.BlockUnderFinger ? _context.BlockUnderFinger() : CalvixBlockHandle{};
    if (!block) {
        Deactivate();
        return;
    }
    _context.Scene.PlayBlockSelectAudio();
    if (!_isFirstBlockItemDetected) {
        _firstDetectedBlockItem = block;
        _isTouchDownCompleted = false; // the second pick needs a touch of its own
        _isFirstBlockItemDetected = true;
        _context.Scene.ShowFirstSwapMarker(block);
        _context.Scene.StartDetectSequence(block);
        if (_isTutorialActive)
            _context.Generator.StopBlock(block);
        return;
    }
    _secondDetectedBlockItem = block;
    const CalvixBlockState* first = _context.Board.Block(_firstDetectedBlockItem);
    const CalvixBlockState* second = _context.Board.Block(block);
    // Only two different blocks of different tiers cost a use: tiers 3 and 5 take one, 3 and 3
    // none. A free pair still goes through the steps below and reaches the board.
    const bool uses =
        first && second && !(_firstDetectedBlockItem == block) && first->BlockTier != second->BlockTier;
    if (uses && !HasStock()) {
        if (_isTutorialActive)
            _context.Generator.ReleaseBlock(_firstDetectedBlockItem);
        AbortWithoutStock();
        return;
    }
    _isInProgress = true;
    _isSecondBlockItemDetected = true;
    _context.Scene.HideSwapMarkers();
    _context.Scene.StartDetectSequence(block);
    if (uses)
        _context.Scene.UsePowerUp(_type, _isTutorialActive);
    if (_isTutorialActive)
        _context.Generator.ReleaseBlock(_firstDetectedBlockItem);
    _context.Scene.HideBlackout(_type);
    _context.Scene.DeactivateInformation();
    // Copied into the wait, because OnDeactivate empties the members.
    const CalvixBlockHandle a = _firstDetectedBlockItem;
    // The exchange starts 0.4 s after the second pick, and the slot is put away 0.1 s after the
    // board reports back.
    InvokeActionAfterGivenTime(0.4f, [this, a, block] {
        _context.Scene.PlaySwapSound();
        _context.Board.ProcessSwapPowerUp(
            a, block, [this](bool) { InvokeActionAfterGivenTime(0.1f, [this] { Finish(); }); });
    });
}

// ---- Slots --------------------------------------------------------------------------------------------

void PowerUpSystemGameplayController::Toggle(BaseGameplayPowerUpController& slot) {
    if (!_powerupSystemStatus)
        return;
    // Another active slot blocks this one, even if that slot is only waiting for a tap.
    for (BaseGameplayPowerUpController* other : {&_firstPowerup, &_secondPowerup, &_thirdPowerup})
        if (other != &slot && other->IsActive())
            return;
    if (slot.IsActive())
        slot.Deactivate();
    else
        slot.Activate();
}

void PowerUpSystemGameplayController::ForceDeactivatePowerUps() {
    // Does nothing once the system is off, so call it before switching the system off.
    if (!_powerupSystemStatus)
        return;
    _firstPowerup.ForceDeactivate();
    _secondPowerup.ForceDeactivate();
    _thirdPowerup.ForceDeactivate();
}

bool PowerUpSystemGameplayController::IsAnyPowerUpActive() const {
    return _firstPowerup.IsActive() || _secondPowerup.IsActive() || _thirdPowerup.IsActive();
}

// Goes by slot position without checking each slot's Type(), so the constructor must receive the
// controllers in type order.
void PowerUpSystemGameplayController::MakeTutorialActive(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::Type1:
        _firstPowerup.SetTutorialActive(true);
        break;
    case PowerUpTypes::Type2:
        _secondPowerup.SetTutorialActive(true);
        break;
    case PowerUpTypes::Type3:
        _thirdPowerup.SetTutorialActive(true);
        break;
    }
}
} // namespace Assets::VornGames::Game::Scripts
