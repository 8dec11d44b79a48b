#pragma once

#include "board/CalvixBlockStore.h"

#include <functional>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
struct CalvixHintData;
struct CalvixBoardLayout;

// What the board shows. The board's rules run without one (they then talk to NullBoardPresenter()); the
// scene's block views implement it and animate what the rules decide.
class ICalvixBoardPresenter {
public:
    virtual ~ICalvixBoardPresenter() = default;

    // Level set-up: background, mask, black-out and camera.
    virtual void OnBoardLayout(const CalvixBoardLayout&) {}
    // A block record came to the board (prepared, not yet released), changed, was released or stopped
    // for play, or left the board.
    virtual void OnBlockSpawned(CalvixBlockHandle) {}
    virtual void OnBlockUpdated(CalvixBlockHandle) {}
    virtual void OnBlockPlayStateChanged(CalvixBlockHandle) {}
    virtual void OnBlockDespawned(CalvixBlockHandle) {}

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
