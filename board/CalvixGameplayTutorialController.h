#pragma once

#include "board/CalvixBlockArray.h"
#include "board/CalvixBoardTypes.h"

#include "engine/Event.h"
#include "engine/Vector2.h"
#include "framework/models/PowerUpTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class TweenManager;
}

namespace Assets::VornGames::Game::Scripts {
class BaseGameplayPowerUpController;
class CalvixGameplayLevelGeneratorController;
class CalvixGameplayQuintaraController;
using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

enum class TutorialStates : int32_t { None = 0, First = 1, Second = 2, Third = 3, Completed = 4 };

// One block of a first-play step: its cell (X the column, Y the row) and tier.
struct TutorialBlocks {
    VornGridPoint vornGridPoint;
    int tier = 1;
};
// The blocks of one first-play step, placed in list order; the hand moves through them in that order.
struct CalvixTutorialStepScriptableObject {
    std::vector<TutorialBlocks> tutorialBlocks;
};
// The three steps the game ships with on the 4 by 5 tutorial board: a pair, a snake of six along the two
// bottom rows, and five joined across the diagonals, all of tier 1.
std::vector<CalvixTutorialStepScriptableObject> DefaultTutorialSteps();

// What the tutorials ask of the scene: the remote switches, the player record's tutorial flags, the
// step analytics, the input unlock, the blackout and where a power-up's button is. The defaults describe
// a scene without tutorials.
class ICalvixTutorialServices {
public:
    virtual ~ICalvixTutorialServices() = default;
    virtual int GetTutorialABStatus() const { return 0; }        // "tutorial_v2_ab"
    virtual int GetPowerUpTutorialABStatus() const { return 0; } // "power_up_tutorial_ab"
    virtual bool GetIsTutorialCompleted() const { return true; }
    virtual bool GetIsPowerUpTutorialCompleted(PowerUpTypes) const { return true; }
    // Stores the flag and saves the player record.
    virtual void SetIsPowerUpTutorialCompleted(PowerUpTypes, bool) {}
    virtual void SendTutorialStepEvent(int /*step*/) {}
    virtual void UnlockInput() {}
    virtual void HideBlackout(PowerUpTypes) {}
    // Where the power-up's button in the power-up bar lies in the board camera's world (its screen point
    // through the camera), when there is one.
    virtual std::optional<Vector3> GetPowerUpButtonWorldPosition(PowerUpTypes) const { return std::nullopt; }
};

// The tutorial's pictures: its dark mask, the hand, the text panel and the blocks' own masks. The
// controller decides what shows and when; the view plays the fades and the hand's loops on game time.
class ICalvixTutorialPresenter {
public:
    virtual ~ICalvixTutorialPresenter() = default;
    virtual void SetTutorialMaskStatus(bool) {}
    // The panel's texts and anchored position; its alpha and the description's start at 0.
    virtual void SetTutorialPanel(const std::string& /*title*/, const std::string& /*description*/,
                                  engine::Vector2 /*anchoredPosition*/) {}
    virtual void SetTutorialTexts(const std::string& /*title*/, const std::string& /*description*/) {}
    // 0.15 s, panel to 1 in 0.25 s, 0.15 s, description to 1 in 0.35 s.
    virtual void StartTutorialCanvasShowSequence() {}
    // After delay the panel fades to 0 in 0.4 s.
    virtual void StartTutorialCanvasHideSequence(float /*delay*/) {}
    // The panel's fades and the hand stopped (none completed), the hand hidden.
    virtual void ResetTutorialUI() {}
    // As ResetTutorialUI, and the panel, its texts and the hand hidden.
    virtual void HideTutorialUI() {}
    // The hand loops along the positions: 0.5 s, shown, travels in moveDuration, 0.1 s, hidden, 0.8 s.
    virtual void StartTutorialHandSequence(const std::vector<Vector3>& /*positions*/,
                                           float /*moveDuration*/) {}
    // The hand taps at a place (scale 0.6 to 0.3 and back, 0.5 s each) from delay on.
    virtual void StartTutorialClickHand(Vector3 /*position*/, float /*delay*/) {}
    // The hand taps first, moves to between in 0.3 s, taps, moves back in 0.3 s, from delay on.
    virtual void StartTutorialSwapHand(Vector3 /*first*/, Vector3 /*between*/, float /*delay*/) {}
    virtual void StopTutorialHand() {}
    // A block stands out of the dark mask (its mask shrinks from 20 to 1.35 in 0.5 s) or no longer does.
    virtual void ActivateBlockMask(CalvixBlockHandle, bool) {}
    virtual void ResetSortingLayers(CalvixBlockHandle) {}
    virtual void ShowCrown(CalvixBlockHandle) {}
};

// The first-play tutorial (three scripted steps on the small tutorial board) and the one-time tutorials
// of the three power-ups. Only the blocks of the current step can be touched; a tutorial that cannot
// find its blocks ends instead of leaving the board untouchable.
class CalvixGameplayTutorialController {
public:
    CalvixGameplayTutorialController(CalvixGameplayQuintaraController& board,
                                     CalvixGameplayLevelGeneratorController& generator,
                                     engine::TweenManager& tweens, ICalvixTutorialServices& services,
                                     ICalvixTutorialPresenter& presenter);
    ~CalvixGameplayTutorialController();
    CalvixGameplayTutorialController(const CalvixGameplayTutorialController&) = delete;
    CalvixGameplayTutorialController& operator=(const CalvixGameplayTutorialController&) = delete;

    engine::Event<> OnTutorialCompleted;
    engine::Event<TutorialStates> OnTutorialStateStarted;
    engine::Event<TutorialStates> OnTutorialStateCompleted;

    std::vector<CalvixTutorialStepScriptableObject> tutorialStepScriptableObjects;
    // The three slots, so that a finished power-up tutorial takes its slot out of tutorial mode.
    void SetPowerUps(BaseGameplayPowerUpController* hammer, BaseGameplayPowerUpController* swap,
                     BaseGameplayPowerUpController* magnet);

    TutorialStates CurrentTutorialState() const { return _currentTutorialState; }
    bool IsTutorialActive() const { return _isTutorialActive; }
    PowerUpTypes CurrentTutorialPowerUp() const { return _currentTutorialPowerUp; }
    bool PowerUpTutorialIsRunning() const { return _powerUpTutorialIsRunning; }
    bool IsTutorialMaskShown() const { return _isTutorialMaskShown; }
    const CalvixBlockList& TutorialBlockItems() const { return _tutorialBlockItems; }
    const CalvixBlockList& HighlightedBlockItems() const { return _highlightedBlockItems; }

    // ---- First-play tutorial --------------------------------------------------------------------------
    bool ShouldShowTutorial() const;
    // After the tutorial board was built: active, nothing shown.
    void PrepareTutorial();
    // At game start and whenever a tutorial merge begins.
    void ProcessToNextTutorialState();
    // A tutorial chain below the step's minimum.
    void SetDetectBlockItemFailedUI();

    // ---- Power-up tutorials ---------------------------------------------------------------------------
    void PutHandOnPowerUp(PowerUpTypes type);
    // The hand is on a power-up's button and waits for its tap.
    bool IsHandOnPowerUp() const { return _isHandOnPowerUp; }
    // Takes the hand off the button before its tap (something came over it, or the button went away):
    // nothing is stored, so the tutorial can be started again.
    void WithdrawPowerUpHand();
    // The ledger's prepare event (a held power-up's button tapped), before the power-up is armed.
    void CheckPowerUpTutorial(PowerUpTypes type);
    // The ledger's use event.
    void CompleteTutorial(PowerUpTypes type);
    void ActivateNonTutorialBlockItems();
    void ActivateTutorialBlockItems();
    void DeactivateNonTutorialBlockItems();
    void DeactivateTutorialBlockItems();

    // Board parts, each on the board as it stands; false when it found nothing to point at.
    bool HammerTutorialOnBlockPart();
    bool SwapTutorialOnBlockPart();
    bool MagnetTutorialOnBlockPart();

private:
    void InitializeVariables();
    void ProcessToStepState(TutorialStates state);
    void ProcessToCompletedTutorialState();
    bool GenerateTutorialStep(int index, bool shouldReleaseImmediately);
    // Ends the first-play tutorial: hidden, then (once per tutorial) OnTutorialCompleted.
    void FinishTutorial();
    void HideTutorial();
    void ResetTutorialUI();
    void SetTutorialMaskStatus(bool status);
    void MaskTutorialBlockItems(bool mask);
    void StartTutorialRoutine(float moveDuration, float delay);
    void StopTutorialRoutine();
    bool SearchForItems(int biggest, bool filterBetweenBlock);
    void StartHammerTutorialRoutine(CalvixBlockHandle first, CalvixBlockHandle second,
                                    CalvixBlockHandle between);
    CalvixBlockHandle ReplaceWithTier(CalvixBlockHandle second, CalvixBlockHandle first);
    void ShareCrown(CalvixBlockHandle a, CalvixBlockHandle b);
    // The power-up tutorial's state gone: flags cleared, masks and hand hidden, every block touchable.
    void EndPowerUpTutorial(PowerUpTypes type);
    BaseGameplayPowerUpController* Slot(PowerUpTypes type) const;
    bool& IsNeeded(PowerUpTypes type);
    static bool IsKnownType(PowerUpTypes type);
    int TierOf(CalvixBlockHandle block) const;
    Vector3 PositionOf(CalvixBlockHandle block) const;
    CalvixBlockHandle At(int x, int y) const;
    void InvokeActionAfterGivenTime(float seconds, std::function<void()> action);

    CalvixGameplayQuintaraController& _board;
    CalvixGameplayLevelGeneratorController& _generator;
    engine::TweenManager& _tweens;
    ICalvixTutorialServices& _services;
    ICalvixTutorialPresenter& _presenter;
    BaseGameplayPowerUpController* _slots[3] = {nullptr, nullptr, nullptr};

    TutorialStates _currentTutorialState = TutorialStates::None;
    bool _isTutorialActive = false;
    bool _isTutorialMaskShown = false;
    bool _completionRaised = false;
    CalvixBlockList _tutorialBlockItems;
    CalvixBlockList _highlightedBlockItems;
    PowerUpTypes _currentTutorialPowerUp{};
    bool _powerUpTutorialIsRunning = false;
    bool _isHandOnPowerUp = false;
    bool _hammerTutorialIsNeeded = false;
    bool _swapTutorialIsNeeded = false;
    bool _magnetTutorialIsNeeded = false;

    // Timed steps die with the controller; the hand routine has its own token so that it can be stopped.
    std::shared_ptr<const void> _lifeToken = std::make_shared<int>(0);
    std::shared_ptr<const void> _routineToken;
};
} // namespace Assets::VornGames::Game::Scripts
