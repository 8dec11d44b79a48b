#pragma once

#include "board/CalvixBlockStore.h"

#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
struct CalvixHintData;
struct CalvixBoardLayout;

// Where the objective icon sits on a weekly objective block, by theme.
struct CalvixObjectiveDecoration {
    Vector3 LocalPosition;
    float LocalScale = 0.3f;
    float LocalRotationZ = 0.0f; // degrees
};

// What the board shows. The board's rules run without one (they then talk to NullBoardPresenter()); the
// scene's block views implement it and animate what the rules decide.
class ICalvixBoardPresenter {
public:
    virtual ~ICalvixBoardPresenter() = default;

    // Level set-up: background, mask, black-out and camera; where the blocks' container stands.
    virtual void OnBoardLayout(const CalvixBoardLayout&) {}
    virtual void PrepareBlockContainerPosition(Vector3) {}
    // Level tear-down: every floating popup and best-score particle back in its pool.
    virtual void DespawnFloatingPopups() {}
    // A block record came to the board (prepared, not yet released), changed, was released or stopped
    // for play, or left the board.
    virtual void OnBlockSpawned(CalvixBlockHandle) {}
    virtual void OnBlockUpdated(CalvixBlockHandle) {}
    virtual void OnBlockPlayStateChanged(CalvixBlockHandle) {}
    virtual void OnBlockDespawned(CalvixBlockHandle) {}
    // A weekly objective block shows the theme's objective icon.
    virtual void PrepareObjectiveBlock(CalvixBlockHandle, const engine::Sprite&,
                                       const CalvixObjectiveDecoration&) {}

    // Chain feedback.
    virtual void PlayBlockSelectAudio(float /*pitch*/) {}
    virtual void ActivateGlow(CalvixBlockHandle, bool) {}
    virtual void PushBlock(CalvixBlockHandle, Vector3 /*localOffset*/) {}
    virtual void DrawLineToFinger(CalvixBlockHandle, Vector3 /*fingerWorldPosition*/) {}
    virtual void FixLine(CalvixBlockHandle, Vector3 /*end*/) {}
    virtual void ResetLine(CalvixBlockHandle) {}
    virtual void StopAllSequences(CalvixBlockHandle, bool /*complete*/) {}
    virtual void StartDetectSequence(CalvixBlockHandle) {}
    virtual void StartPreviousLastSequence(CalvixBlockHandle) {}
    virtual void StartUndetectSequence(CalvixBlockHandle) {}
    virtual void ShowCrown(CalvixBlockHandle) {}
    virtual void HideCrown(CalvixBlockHandle) {}

    // Merge. The block's flight into the merge target, for the board to place in its merge sequence (a
    // default handle when nothing is shown).
    virtual engine::Sequence StartMergeBlockItemSequence(CalvixBlockHandle, Vector3 /*target*/,
                                                         bool /*fromMagnet*/, bool /*isFinalBlock*/) {
        return {};
    }
    // The merged block of the new animations waits hidden in its cell, growing from 0 to 1 in duration.
    virtual void HideMergedBlockItem(CalvixBlockHandle, float /*duration*/) {}
    virtual void ShowBlockItem(CalvixBlockHandle) {}
    virtual void SetBlockItemScale(CalvixBlockHandle, float) {}
    // The merged block's appearance; onComplete runs when it has ended (at once when nothing is shown).
    virtual void StartAppearSequence(CalvixBlockHandle, float /*duration*/, engine::Ease,
                                     std::function<void()> onComplete) {
        if (onComplete)
            onComplete();
    }
    // The magnet's merged block: shown, grown from 0 to 1, drawn above the magnet's dark mask.
    virtual void ShowMagnetMergedBlockItem(CalvixBlockHandle, float /*duration*/, engine::Ease) {}
    virtual void MakeMagnetPullable(CalvixBlockHandle) {}
    // A merge particle (played for 1 s) of the classic or the new animations.
    virtual void PlayMergeParticle(Vector3 /*position*/, Color32, bool /*newAnimations*/) {}
    // The combo show of a merge of comboCount blocks.
    virtual void CheckForCombo(int /*comboCount*/, CalvixBlockHandle) {}

    // Drop. Saturation overlay off while a block falls; the landing bounce (scale, half duration, easing)
    // for the board's drop sequence.
    virtual void ActivateSaturationSprite(CalvixBlockHandle, bool) {}
    virtual engine::Sequence StartLandingBounceSequence(CalvixBlockHandle, float /*scale*/,
                                                        float /*duration*/, engine::Ease) {
        return {};
    }

    // Removal, tier-up and swap animations for the board's sequences.
    virtual engine::Sequence StartRemoveBlockItemSequence(CalvixBlockHandle) { return {}; }
    // onHalf runs at the turning point, onComplete at the end (both at once when nothing is shown).
    virtual void StartTierUpBlockItemSequence(CalvixBlockHandle, std::function<void()> onHalf,
                                              std::function<void()> onComplete) {
        if (onHalf)
            onHalf();
        if (onComplete)
            onComplete();
    }
    virtual engine::Sequence StartSwapBlockItemSequence(CalvixBlockHandle, Vector3 /*target*/) { return {}; }
    virtual void StopSwapBlockItemSequence(CalvixBlockHandle, bool /*complete*/) {}

    // Hint flash; returns false when no flash started. onComplete runs once when it ends or is stopped.
    virtual bool StartHintFlash(const CalvixHintData&, std::function<void()> /*onComplete*/) { return false; }
    virtual void StopHintFlash() {}
};

// The presenter of a board that nobody shows: every call does nothing.
inline ICalvixBoardPresenter& NullBoardPresenter() {
    static ICalvixBoardPresenter none;
    return none;
}
} // namespace Assets::VornGames::Game::Scripts
