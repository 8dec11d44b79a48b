/*
 * Runs two kinds of guided play on the board: a first-play tutorial of three scripted steps, and
 * short lessons for three power-ups. PrepareTutorial resets the state, then calls to
 * ProcessToNextTutorialState move through the steps, with delayed callbacks that place blocks,
 * stop the others and show the panel and hand, until the completion event. A power-up lesson
 * points at its button in PutHandOnPowerUp, picks its blocks in CheckPowerUpTutorial and is
 * cleared up by EndPowerUpTutorial. Both kinds share _tutorialBlockItems, the blocks that stay
 * touchable, so that list has to be filled before the other blocks are stopped.
 */
#include "board/CalvixGameplayTutorialController.h"

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/CalvixPowerUpControllers.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <map>

namespace Assets::VornGames::Game::Scripts {
namespace {
bool Contains(const CalvixBlockList& list, CalvixBlockHandle block) {
    return std::find(list.begin(), list.end(), block) != list.end();
}

// Texts and hand timing of one step. The entry is found by the tutorial state minus one, so the
// order here must match the order of the states and of DefaultTutorialSteps.
struct StepText {
    const char* Title;
    const char* Description;
    engine::Vector2 PanelPosition;
    float HandTime;
    float HandDelay;
};
const StepText StepTexts[3] = {
    {"Let's start!", "Connect same blocks", {0.0f, 6.0f}, 1.5f, 0.1f},
    {"Good!", "Once you double them,\nyou can continue doubling", {0.0f, 6.0f}, 2.0f, 0.0f},
    {"Very nice!", "You can connect in all directions", {0.0f, 5.4f}, 3.0f, 0.0f},
};

// Builds a step whose blocks all have tier 1, so they count as the same block. The order of the
// cells matters: the hand later visits the blocks in this order.
CalvixTutorialStepScriptableObject Step(std::initializer_list<VornGridPoint> cells) {
    CalvixTutorialStepScriptableObject step;
    for (VornGridPoint cell : cells)
        step.tutorialBlocks.push_back({cell, 1});
    return step;
}
} // namespace

// The steps grow in difficulty: a pair in row 0, then a path along row 0 that turns at (3, 0) and
// comes back through (3, 1) to (2, 1), then a zigzag whose first three moves are diagonal.
std::vector<CalvixTutorialStepScriptableObject> DefaultTutorialSteps() {
    return {
        Step({{0, 0}, {1, 0}}),
        Step({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}}),
        Step({{0, 1}, {1, 0}, {2, 1}, {3, 0}, {3, 1}}),
    };
}

CalvixGameplayTutorialController::CalvixGameplayTutorialController(
    CalvixGameplayQuintaraController& board, CalvixGameplayLevelGeneratorController& generator,
    engine::TweenManager& tweens, ICalvixTutorialServices& services, ICalvixTutorialPresenter& presenter)
    : _board(board), _generator(generator), _tweens(tweens), _services(services), _presenter(presenter) {
    // The steps must be set here because InitializeVariables does not touch them, so they survive
    // each PrepareTutorial.
    tutorialStepScriptableObjects = DefaultTutorialSteps();
    InitializeVariables();
}

CalvixGameplayTutorialController::~CalvixGameplayTutorialController() = default;

// The argument order fixes the mapping: Slot reads index type minus one, so hammer answers to
// Type1, swap to Type2 and magnet to Type3. A null slot is accepted, since the callers of Slot
// test the pointer.
void CalvixGameplayTutorialController::SetPowerUps(BaseGameplayPowerUpController* hammer,
                                                   BaseGameplayPowerUpController* swap,
                                                   BaseGameplayPowerUpController* magnet) {
    _slots[0] = hammer;
    _slots[1] = swap;
    _slots[2] = magnet;
}

// Runs from the constructor and again from PrepareTutorial, so the services must already be able
// to answer when the controller is built. Setting the state to None makes the next
// ProcessToNextTutorialState start at the first step.
void CalvixGameplayTutorialController::InitializeVariables() {
    _isTutorialActive = false;
    _currentTutorialState = TutorialStates::None;
    _completionRaised = false;
    StopTutorialRoutine();
    // The flags are cached copies of the stored completion. Code that stores a completion must
    // clear the matching flag too, or the lesson would still count as needed in this session.
    _hammerTutorialIsNeeded = !_services.GetIsPowerUpTutorialCompleted(PowerUpTypes::Type1);
    _swapTutorialIsNeeded = !_services.GetIsPowerUpTutorialCompleted(PowerUpTypes::Type2);
    _magnetTutorialIsNeeded = !_services.GetIsPowerUpTutorialCompleted(PowerUpTypes::Type3);
    _tutorialBlockItems.clear();
    _highlightedBlockItems.clear();
}

// ---- First-play tutorial ------------------------------------------------------------------------------

bool CalvixGameplayTutorialController::ShouldShowTutorial() const {
    // Both conditions are required: any status other than 1 skips the tutorial, even for a player
    // who has never completed it.
    return _services.GetTutorialABStatus() == 1 && !_services.GetIsTutorialCompleted();
}

// Only readies the state and hides the UI. The first step appears after ProcessToNextTutorialState
// is called, and ProcessToStepState does nothing unless the active flag set here still holds.
void CalvixGameplayTutorialController::PrepareTutorial() {
    InitializeVariables();
    _isTutorialActive = true;
    SetTutorialMaskStatus(false);
    _presenter.HideTutorialUI();
}

// Moves one state ahead and schedules what belongs to it. The state changes at once while the
// blocks and panel follow later, so a second call during the delay would advance again.
void CalvixGameplayTutorialController::ProcessToNextTutorialState() {
    // The completion runs once: a later call (a merge or a game start after the last step) changes nothing.
    if (_currentTutorialState == TutorialStates::Completed)
        return;
    _currentTutorialState = static_cast<TutorialStates>(static_cast<int32_t>(_currentTutorialState) + 1);
    ResetTutorialUI();
    // Stops the blocks of the step just played, so they cannot be used while the next step is
    // waiting to appear.
    DeactivateTutorialBlockItems();
    const TutorialStates state = _currentTutorialState;
    // The first step has no earlier step to report and no panel to fade out, so it skips the event
    // and the hide sequence and starts after 0.4 seconds.
    if (state == TutorialStates::First) {
        InvokeActionAfterGivenTime(0.4f, [this] { ProcessToStepState(TutorialStates::First); });
        return;
    }
    // Reports the state being left, not the one entered: on moving to the state after First,
    // listeners receive First.
    OnTutorialStateCompleted.Invoke(static_cast<TutorialStates>(static_cast<int32_t>(state) - 1));
    // The hide takes 0.4 seconds, shorter than both delays below (0.6 and 1.0), so the old panel
    // has its time to go before the next one is shown.
    _presenter.StartTutorialCanvasHideSequence(0.4f);
    SetTutorialMaskStatus(false);
    if (state == TutorialStates::Completed)
        InvokeActionAfterGivenTime(0.6f, [this] { ProcessToCompletedTutorialState(); });
    else
        InvokeActionAfterGivenTime(1.0f, [this, state] { ProcessToStepState(state); });
}

void CalvixGameplayTutorialController::ProcessToStepState(TutorialStates state) {
    // The delayed call is not cancelled by HideTutorial, so a tutorial hidden during the wait is
    // caught here.
    if (!_isTutorialActive)
        return;
    const int index = static_cast<int>(state) - 1;
    OnTutorialStateStarted.Invoke(state);
    // The old blocks must be unmasked before GenerateTutorialStep, which empties the list that
    // names them.
    MaskTutorialBlockItems(false);
    if (!GenerateTutorialStep(index, true)) {
        // Without its blocks the step cannot be played: the tutorial ends rather than lock the board.
        FinishTutorial();
        return;
    }
    // Has to follow GenerateTutorialStep: only then does the list hold the new blocks, which are
    // to stay touchable while the rest of the board is stopped.
    DeactivateNonTutorialBlockItems();
    const StepText& text = StepTexts[index];
    SetTutorialMaskStatus(true);
    _presenter.SetTutorialPanel(text.Title, text.Description, text.PanelPosition);
    MaskTutorialBlockItems(true);
    _presenter.StopTutorialHand();
    StartTutorialRoutine(text.HandTime, text.HandDelay);
    _presenter.StartTutorialCanvasShowSequence();
}

// Swaps the blocks of the previous step for those of the given zero-based step. Returns false for
// an index outside the step list or when no block could be placed; a step with some of its blocks
// placed still counts as a success.
bool CalvixGameplayTutorialController::GenerateTutorialStep(int index, bool shouldReleaseImmediately) {
    for (CalvixBlockHandle block : _tutorialBlockItems)
        _presenter.ResetSortingLayers(block);
    _tutorialBlockItems.clear();
    if (index < 0 || index >= static_cast<int>(tutorialStepScriptableObjects.size()))
        return false;
    for (const TutorialBlocks& entry : tutorialStepScriptableObjects[index].tutorialBlocks) {
        const CalvixBlockHandle block = _board.ReplaceTutorialBlockItem(
            entry.vornGridPoint, CalvixBlockTypes::Standard, entry.tier, true, shouldReleaseImmediately);
        if (block)
            _tutorialBlockItems.push_back(block);
    }
    if (_tutorialBlockItems.empty())
        return false;
    // The event counts steps from 1, so index 0 is sent as step 1. It is sent only once the step
    // has at least one block.
    _services.SendTutorialStepEvent(index + 1);
    return true;
}

void CalvixGameplayTutorialController::ProcessToCompletedTutorialState() {
    MaskTutorialBlockItems(false);
    // With the list empty, the call to DeactivateNonTutorialBlockItems below stops every block on
    // the board while the closing panel is up.
    _tutorialBlockItems.clear();
    if (CalvixBlockHandle corner = At(3, 0))
        _presenter.ResetSortingLayers(corner);
    DeactivateNonTutorialBlockItems();
    // The closing panel comes 0.2 seconds later and stays 1.6 seconds. With the 0.6 seconds waited
    // before this method, the tutorial finishes about 2.4 seconds after the last step is done.
    InvokeActionAfterGivenTime(0.2f, [this] {
        _presenter.SetTutorialPanel("Awesome!", "Let's play", {0.0f, 1.0f});
        _presenter.StartTutorialCanvasShowSequence();
        SetTutorialMaskStatus(true);
        InvokeActionAfterGivenTime(1.6f, [this] { FinishTutorial(); });
    });
}

// Reached both from the normal end and from a step that could not be generated. The state is set
// before the event is raised, so a listener that calls ProcessToNextTutorialState changes nothing.
void CalvixGameplayTutorialController::FinishTutorial() {
    _currentTutorialState = TutorialStates::Completed;
    HideTutorial();
    // PrepareTutorial clears this flag, so the event can be raised once per prepared tutorial.
    if (_completionRaised)
        return;
    _completionRaised = true;
    OnTutorialCompleted.Invoke();
}

void CalvixGameplayTutorialController::SetDetectBlockItemFailedUI() {
    _presenter.SetTutorialTexts("Oh no", "Try again");
}

// Takes the tutorial off the screen without raising the completion event or changing the state.
// The block list is kept, because the last call needs it to remove the masks.
void CalvixGameplayTutorialController::HideTutorial() {
    _isTutorialActive = false;
    StopTutorialRoutine();
    _presenter.HideTutorialUI();
    SetTutorialMaskStatus(false);
    MaskTutorialBlockItems(false);
}

void CalvixGameplayTutorialController::ResetTutorialUI() {
    StopTutorialRoutine();
    _presenter.ResetTutorialUI();
}

void CalvixGameplayTutorialController::SetTutorialMaskStatus(bool status) {
    _isTutorialMaskShown = status;
    _presenter.SetTutorialMaskStatus(status);
}

void CalvixGameplayTutorialController::MaskTutorialBlockItems(bool mask) {
    for (CalvixBlockHandle block : _tutorialBlockItems) {
        // A block may have left the board through a merge since it was listed, and such a handle
        // is skipped.
        if (!_board.Block(block))
            continue;
        _presenter.ResetSortingLayers(block);
        _presenter.ActivateBlockMask(block, mask);
    }
}

// Schedules the hand that traces the step's path. Any earlier routine is dropped first, so one
// hand routine is pending at a time.
void CalvixGameplayTutorialController::StartTutorialRoutine(float moveDuration, float delay) {
    StopTutorialRoutine();
    // The sequence is linked to this token, and StopTutorialRoutine ends the routine by releasing
    // it. The token's value is never read.
    _routineToken = std::make_shared<int>(0);
    // The hand waits 0.2 seconds beyond the step's own delay: the first step has 0.1, so it starts
    // after 0.3 seconds. Positions are read inside the callback, so they are those of that moment
    // and not of the time of scheduling.
    _tweens.CreateSequence().SetLink(_routineToken).InsertCallback(delay + 0.2f, [this, moveDuration] {
        std::vector<Vector3> positions;
        for (CalvixBlockHandle block : _tutorialBlockItems)
            if (_board.Block(block))
                positions.push_back(PositionOf(block));
        SetTutorialMaskStatus(true);
        if (!positions.empty())
            _presenter.StartTutorialHandSequence(positions, moveDuration);
    });
}

void CalvixGameplayTutorialController::StopTutorialRoutine() {
    _routineToken.reset();
}

// ---- Which blocks can be touched ----------------------------------------------------------------------

void CalvixGameplayTutorialController::ActivateNonTutorialBlockItems() {
    for (CalvixBlockHandle block : _board.GetInstantiatedBoardBlockItemList())
        if (!Contains(_tutorialBlockItems, block))
            _generator.ReleaseBlock(block);
}
void CalvixGameplayTutorialController::ActivateTutorialBlockItems() {
    for (CalvixBlockHandle block : _tutorialBlockItems)
        _generator.ReleaseBlock(block);
}
// Blocks in _highlightedBlockItems are stopped as well, unless they are also in
// _tutorialBlockItems: they are shown to the player but cannot be picked.
void CalvixGameplayTutorialController::DeactivateNonTutorialBlockItems() {
    for (CalvixBlockHandle block : _board.GetInstantiatedBoardBlockItemList())
        if (!Contains(_tutorialBlockItems, block))
            _generator.StopBlock(block);
}
void CalvixGameplayTutorialController::DeactivateTutorialBlockItems() {
    for (CalvixBlockHandle block : _tutorialBlockItems)
        _generator.StopBlock(block);
}

// ---- Power-up tutorials -------------------------------------------------------------------------------

void CalvixGameplayTutorialController::PutHandOnPowerUp(PowerUpTypes type) {
    DeactivateNonTutorialBlockItems();
    _services.UnlockInput();
    _currentTutorialPowerUp = type;
    _isTutorialActive = true;
    const std::optional<Vector3> button = _services.GetPowerUpButtonWorldPosition(type);
    // The board has already been stopped above, so this exit goes through EndPowerUpTutorial,
    // which releases the blocks again.
    if (!button) {
        // No button to point at: the player could never leave the tutorial, so it does not start.
        _services.HideBlackout(type);
        EndPowerUpTutorial(type);
        return;
    }
    _presenter.StartTutorialClickHand(*button, 0.0f);
    _isHandOnPowerUp = true;
}

// Ends a lesson that is still at the button stage. Once CheckPowerUpTutorial has taken over for
// that power-up, the hand flag is clear and the lesson is left to run.
void CalvixGameplayTutorialController::WithdrawPowerUpHand() {
    if (IsHandOnPowerUp())
        EndPowerUpTutorial(_currentTutorialPowerUp);
}

// Second stage, for a power-up that has been chosen: it decides whether a lesson on the board
// follows and starts it.
void CalvixGameplayTutorialController::CheckPowerUpTutorial(PowerUpTypes type) {
    if (type == _currentTutorialPowerUp)
        _isHandOnPowerUp = false;
    // Undoes the stop made by PutHandOnPowerUp. If a lesson follows, its search stops the blocks
    // again around its own choice.
    ActivateNonTutorialBlockItems();
    // With the lessons switched off, all that are still needed are stored as completed at once,
    // not just the one for this type, so none of them appears later.
    if (_services.GetPowerUpTutorialABStatus() != 1) {
        for (PowerUpTypes each : {PowerUpTypes::Type1, PowerUpTypes::Type2, PowerUpTypes::Type3})
            if (IsNeeded(each)) {
                _services.SetIsPowerUpTutorialCompleted(each, true);
                IsNeeded(each) = false;
            }
        return;
    }
    // The known-type test must come first, because IsNeeded answers for the magnet when given any
    // other type.
    if (!IsKnownType(type) || !IsNeeded(type))
        return;
    _services.HideBlackout(type);
    // Stored before the search for blocks, so the lesson is not offered again even if the board
    // has no fitting layout or the player leaves midway.
    _services.SetIsPowerUpTutorialCompleted(type, true);
    IsNeeded(type) = false;
    const bool found = type == PowerUpTypes::Type1   ? HammerTutorialOnBlockPart()
                       : type == PowerUpTypes::Type2 ? SwapTutorialOnBlockPart()
                                                     : MagnetTutorialOnBlockPart();
    if (!found) {
        // Nothing on the board to point at: the power-up is armed as usual, without a tutorial.
        EndPowerUpTutorial(type);
        return;
    }
    _powerUpTutorialIsRunning = true;
    // The slot stays armed until a block is picked, so the tutorial always ends with a use.
    if (BaseGameplayPowerUpController* slot = Slot(type))
        slot->SetTutorialActive(true);
}

// Called for a use of the power-up. Status 0 leaves everything as it is, while any other status
// clears the lesson and stores the completion if it was still needed.
void CalvixGameplayTutorialController::CompleteTutorial(PowerUpTypes type) {
    if (_services.GetPowerUpTutorialABStatus() == 0)
        return;
    EndPowerUpTutorial(type);
    // Stored once: a tutorial that ran was stored when it started, and later uses store nothing.
    if (IsKnownType(type) && IsNeeded(type)) {
        _services.SetIsPowerUpTutorialCompleted(type, true);
        IsNeeded(type) = false;
    }
}

// Common exit of the power-up lessons, also used when none could start. It stores nothing; callers
// decide whether the lesson counts as completed.
void CalvixGameplayTutorialController::EndPowerUpTutorial(PowerUpTypes type) {
    _isTutorialActive = false;
    _isHandOnPowerUp = false;
    _powerUpTutorialIsRunning = false;
    for (const CalvixBlockList* list : {&_tutorialBlockItems, &_highlightedBlockItems})
        for (CalvixBlockHandle block : *list)
            _presenter.ActivateBlockMask(block, false);
    // The lists are emptied after the unmasking that reads them and before the release below,
    // which skips listed blocks. In the other order the lesson's own blocks would not be released
    // here.
    _tutorialBlockItems.clear();
    _highlightedBlockItems.clear();
    ActivateNonTutorialBlockItems();
    SetTutorialMaskStatus(false);
    _presenter.StopTutorialHand();
    if (BaseGameplayPowerUpController* slot = Slot(type))
        slot->SetTutorialActive(false);
}

// Prefers a layout where the block to remove differs from the highest tier, and accepts one of the
// same tier only if the whole board offers nothing better.
bool CalvixGameplayTutorialController::HammerTutorialOnBlockPart() {
    _services.UnlockInput();
    const int biggest = _board.GetCurrentMaxTier();
    return SearchForItems(biggest, true) || SearchForItems(biggest, false);
}

// Looks for three blocks in a column, the first of the highest tier. The whole board is scanned
// with y rising before the other direction is tried, and the first match wins. With tiers 5, 2, 3
// at y 0, 1, 2 and 5 the highest, the 3 becomes a 5 and the player is shown the 2 between two
// equal blocks.
bool CalvixGameplayTutorialController::SearchForItems(int biggest, bool filterBetweenBlock) {
    const int rows = _board.GetRowCount();
    const int columns = _board.GetColumnCount();
    for (int direction : {1, -1})
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                const CalvixBlockHandle block = At(x, y);
                if (!_board.Block(block) || TierOf(block) != biggest)
                    continue;
                const CalvixBlockHandle between = At(x, y + direction);
                // These coordinates can lie outside the grid, for example y - 2 in row 0, so the
                // board lookup has to give a handle without a block there. The test below then
                // rejects the layout.
                const CalvixBlockHandle second = At(x, y + 2 * direction);
                if (!_board.Block(between) || !_board.Block(second))
                    continue;
                if (filterBetweenBlock && TierOf(between) == biggest)
                    continue;
                StartHammerTutorialRoutine(block, second, between);
                return true;
            }
    return false;
}

void CalvixGameplayTutorialController::StartHammerTutorialRoutine(CalvixBlockHandle first,
                                                                  CalvixBlockHandle second,
                                                                  CalvixBlockHandle between) {
    // From here on the replacement stands for the second block, so the returned handle is used and
    // the old one is not.
    const CalvixBlockHandle made = ReplaceWithTier(second, first);
    // Only the middle block is listed as touchable. The two outer ones go to the highlighted list,
    // which lets EndPowerUpTutorial remove their masks later.
    _tutorialBlockItems.push_back(between);
    _highlightedBlockItems.push_back(made);
    _highlightedBlockItems.push_back(first);
    DeactivateNonTutorialBlockItems();
    ShareCrown(made, first);
    SetTutorialMaskStatus(true);
    for (CalvixBlockHandle block : {first, made, between})
        _presenter.ActivateBlockMask(block, true);
    _presenter.StartTutorialClickHand(PositionOf(between), 0.5f);
}

// Puts a block with the tier of the first in the second one's place, keeping that place's block
// type. The second handle must still be on the board, since its state is read without a test; both
// searches check this beforehand.
CalvixBlockHandle CalvixGameplayTutorialController::ReplaceWithTier(CalvixBlockHandle second,
                                                                    CalvixBlockHandle first) {
    const CalvixBlockState* state = _board.Block(second);
    return _board.ReplaceTutorialBlockItem(state->BlockGridPoint, state->BlockType, TierOf(first), true,
                                           true);
}

// The replacement has the same tier as its partner, so both must wear the crown or neither. If one
// of the two is in the crowned list, the other is added and gets its crown; a block already listed
// is not added twice.
void CalvixGameplayTutorialController::ShareCrown(CalvixBlockHandle a, CalvixBlockHandle b) {
    const CalvixBlockList& crowned = _board.GetMaxReachTierBlockItemList();
    if (!Contains(crowned, a) && !Contains(crowned, b))
        return;
    for (CalvixBlockHandle block : {a, b})
        if (!Contains(_board.GetMaxReachTierBlockItemList(), block)) {
            _board.AddBlockItemToMaxReachTierBlockItemList(block);
            _presenter.ShowCrown(block);
        }
}

// Finds a highest block A, a different neighbour B and a block C beyond it, and gives C the tier
// of A. Swapping A and B then brings equal blocks together: 5, 2, 3 becomes 5, 2, 5 and after the
// swap 2, 5, 5.
bool CalvixGameplayTutorialController::SwapTutorialOnBlockPart() {
    _services.UnlockInput();
    const int f = _board.GetCurrentMaxTier();
    const int rows = _board.GetRowCount();
    const int columns = _board.GetColumnCount();
    CalvixBlockHandle first, between, second;
    std::vector<CalvixBlockHandle> candidates;
    // A highest block, a different one beside it and another highest block beyond that: the last such
    // layout of the board counts.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const CalvixBlockHandle block = At(x, y);
            if (!_board.Block(block) || TierOf(block) != f)
                continue;
            candidates.push_back(block);
            for (int d : {-1, 1}) {
                const CalvixBlockHandle b = At(x + d, y), s = At(x + 2 * d, y);
                // There is no break, so later matches overwrite earlier ones. In a row 5, 2, 5 the
                // left 5 matches first, then the right 5 matches looking back, and the right one
                // is kept as first.
                if (_board.Block(b) && TierOf(b) != f && _board.Block(s) && TierOf(s) == f)
                    first = block, between = b, second = s;
            }
        }
    // Otherwise any block beyond the different one, first along the rows and then along the columns.
    for (bool vertical : {false, true}) {
        // An empty handle means nothing has been found yet, so columns are tried only when the
        // rows gave no result.
        if (first)
            break;
        for (CalvixBlockHandle block : candidates) {
            const VornGridPoint p = _board.Block(block)->BlockGridPoint;
            for (int d : {-1, 1}) {
                const CalvixBlockHandle b = vertical ? At(p.X, p.Y + d) : At(p.X + d, p.Y);
                const CalvixBlockHandle s = vertical ? At(p.X, p.Y + 2 * d) : At(p.X + 2 * d, p.Y);
                if (_board.Block(b) && TierOf(b) != f && _board.Block(s)) {
                    first = block, between = b, second = s;
                    // Leaves just the direction loop. Later candidates can still replace the
                    // result, so the last fitting candidate wins, and for each one the lower
                    // coordinate is preferred.
                    break;
                }
            }
        }
    }
    if (!first)
        return false;
    const CalvixBlockHandle made = ReplaceWithTier(second, first);
    ShareCrown(made, first);
    SetTutorialMaskStatus(true);
    for (CalvixBlockHandle block : {first, made, between})
        _presenter.ActivateBlockMask(block, true);
    // Both blocks of the swap stay touchable, while the replaced one is only highlighted. The
    // lists must be set before the next call stops everything outside the first of them.
    _tutorialBlockItems = {first, between};
    _highlightedBlockItems = {made};
    DeactivateNonTutorialBlockItems();
    _presenter.StartTutorialSwapHand(PositionOf(first), PositionOf(between), 0.5f);
    return true;
}

// Points at a block of the most frequent tier. Returns false only for a board without blocks.
bool CalvixGameplayTutorialController::MagnetTutorialOnBlockPart() {
    _services.UnlockInput();
    const int rows = _board.GetRowCount();
    const int columns = _board.GetColumnCount();
    std::map<int, int> counts;
    std::map<int, int> firstSeen;
    int order = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (_board.Block(At(x, y))) {
                const int tier = TierOf(At(x, y));
                // A tier missing from the map starts at zero, so this test is true once per tier
                // and records the position of its first block, counted over occupied cells.
                if (counts[tier]++ == 0)
                    firstSeen[tier] = order;
                ++order;
            }
    if (counts.empty())
        return false;
    int target = counts.begin()->first;
    for (const auto& [tier, count] : counts)
        if (count > counts[target] || (count == counts[target] && firstSeen[tier] > firstSeen[target]))
            target = tier;
    CalvixBlockHandle chosen;
    // Rows are tried from 0 upwards, and within a row columns 1 and 2 come before the rest. The
    // row weighs more: a match at (0, 0) beats one at (1, 1). Since the target tier was counted on
    // this same board, a block is always found.
    for (int y = 0; y < rows && !chosen; ++y) {
        for (int x : {1, 2})
            if (!chosen && _board.Block(At(x, y)) && TierOf(At(x, y)) == target)
                chosen = At(x, y);
        for (int x = 0; x < columns && !chosen; ++x)
            if (_board.Block(At(x, y)) && TierOf(At(x, y)) == target)
                chosen = At(x, y);
    }
    SetTutorialMaskStatus(true);
    _presenter.ActivateBlockMask(chosen, true);
    _tutorialBlockItems.push_back(chosen);
    DeactivateNonTutorialBlockItems();
    _presenter.StartTutorialClickHand(PositionOf(chosen), 0.5f);
    return true;
}

// ---- Helpers ------------------------------------------------------------------------------------------

BaseGameplayPowerUpController* CalvixGameplayTutorialController::Slot(PowerUpTypes type) const {
    return IsKnownType(type) ? _slots[static_cast<int>(type) - 1] : nullptr;
}

// Returns a reference so that callers can clear the flag through it. Types other than the first
// two map to the magnet flag, so an unchecked type would change the wrong one.
bool& CalvixGameplayTutorialController::IsNeeded(PowerUpTypes type) {
    return type == PowerUpTypes::Type1   ? _hammerTutorialIsNeeded
           : type == PowerUpTypes::Type2 ? _swapTutorialIsNeeded
                                         : _magnetTutorialIsNeeded;
}

bool CalvixGameplayTutorialController::IsKnownType(PowerUpTypes type) {
    return type == PowerUpTypes::Type1 || type == PowerUpTypes::Type2 || type == PowerUpTypes::Type3;
}

// Gives 0 for a handle without a block. The searches test the block itself before comparing tiers,
// since 0 would otherwise pass as a tier different from the highest.
int CalvixGameplayTutorialController::TierOf(CalvixBlockHandle block) const {
    const CalvixBlockState* state = _board.Block(block);
    return state ? state->BlockTier : 0;
}

Vector3 CalvixGameplayTutorialController::PositionOf(CalvixBlockHandle block) const {
    const CalvixBlockState* state = _board.Block(block);
    return state ? state->Position : Vector3{};
}

CalvixBlockHandle CalvixGameplayTutorialController::At(int x, int y) const {
    return _board.GetBlockItemFromInstantiatedBoardBlockItemArray({x, y});
}

// Runs an action later, linked to _lifeToken and not to the hand's token. StopTutorialRoutine
// therefore does not cancel it, and an action that depends on the tutorial still being active has
// to check that itself.
void CalvixGameplayTutorialController::InvokeActionAfterGivenTime(float seconds,
                                                                  std::function<void()> action) {
    _tweens.CreateSequence().SetLink(_lifeToken).InsertCallback(seconds, [action = std::move(action)] {
        if (action)
            action();
    });
}
} // namespace Assets::VornGames::Game::Scripts
