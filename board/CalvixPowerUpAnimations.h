#pragma once

#include "board/CalvixBlockArray.h"
#include "board/CalvixBlockStore.h"

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/world/SkeletonAnimation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class SpriteRenderer;
class Transform;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayBlockController;
class CalvixGameplayBoardView;
class CalvixGameplayQuintaraController;

// The hammer: it flies up from below the screen onto the picked block, swings down, smashes the tile into
// shards and flies back. Its clip raises "Hit" when the head lands (the board removes the block then) and
// "End" when it is done (it flies back, and the scene's input is unlocked when it is gone).
class CalvixHammerSpineAnimationController : public engine::Component {
public:
    using Action = std::function<void()>;

    // Parts, wired by BuildPowerUpAnimations.
    engine::SkeletonAnimation* hammerSkeletonAnimation = nullptr;
    engine::SkeletonAnimation* hammerTileSkeletonAnimation = nullptr;
    engine::Transform* _hammerSwing = nullptr;        // turns about the grip
    std::vector<engine::SpriteRenderer*> _tileShards; // tinted with the hit block's colour
    engine::SpriteRenderer* _tileShockRing = nullptr;
    engine::AudioSource* _audioSource1 = nullptr;
    engine::AudioSource* _audioSource2 = nullptr;
    std::shared_ptr<const engine::AudioClip> _pathAudioClip;
    std::shared_ptr<const engine::AudioClip> _hammerHitAudioClip;
    std::shared_ptr<const engine::AudioClip> _tileBreakAudioClip;

    std::string _hammerSkeletonAnimationName = "Hammer";
    std::string _hammerTileSkeletonAnimationName = "Smash_Screen_shake";
    float pathSoundDelay = 0.1f;
    float moveDuration = 0.35f;
    engine::Ease moveEase = engine::Ease::OutQuad;
    float disappearDuration = 0.3f;
    engine::Ease disappearEase = engine::Ease::InQuad;
    Vector3 originalPosition{0.0f, -18.75f, 0.0f};
    Action OnHammerHit;

    // The scene's input unlock, run when the hammer has flown back.
    void Setup(engine::TweenManager& tweens, Action unlockInput);
    void HitHammerToPosition(const CalvixGameplayBlockController& block, Action hammerHit);
    void ResetHammerAnimation();
    bool IsShown() const;

protected:
    void OnDestroy() override;

private:
    void OnHammerEvent(const std::string& name);
    void OnTileEvent(const std::string& name);

    engine::TweenManager* _tweens = nullptr;
    Action _unlockInput;
    engine::Tween _moveTween;
    engine::Sequence _swingSequence;
    engine::Sequence _shardsSequence;
    engine::Subscription _hammerEvents;
    engine::Subscription _tileEvents;
};

// The magnet: it comes down over the picked block, the blocks of its tier grow and wobble on a dark
// board, then fly into the picked block. Its clip raises "Shake" (the wobble), "Merge_Start" (the board
// merges then) and "End"; the ring under the picked block loops until the magnet's work on the board may
// go on (its first completion).
class CalvixMagnetAnimationController : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::SkeletonAnimation* magnetSkeletonAnimation = nullptr;
    engine::SkeletonAnimation* tileSkeletonAnimation = nullptr;
    engine::SpriteRenderer* spriteMask = nullptr; // the dark sprite over the board while the blocks shake
    engine::AudioSource* audioSource = nullptr;
    std::shared_ptr<const engine::AudioClip> audioClip;

    std::string _magnetSkeletonAnimationName = "Magnet";
    float spriteMaskFadeInDuration = 0.1f;
    float blockScaleAmount = 2.0f;
    float blockScaleDuration = 0.2f;
    engine::Ease blockScaleEase = engine::Ease::OutBack;
    float blockRotateAmount = 15.0f;
    float blockRotateDuration = 0.2f;
    engine::Ease blockRotateEase = engine::Ease::InOutSine;
    float animationStopDelay = 0.3f;
    float audioDelayAmount = 0.1f;
    Action OnMagnetPull;
    Action OnAnimationComplete;

    // board: the pictures of the pulled blocks and the last merged block, which the magnet reads.
    void Setup(engine::TweenManager& tweens, CalvixGameplayBoardView& views,
               const CalvixGameplayQuintaraController& board);
    void MagnetPull(CalvixBlockHandle mainBlock, const CalvixBlockList& blocksToPull, Action onMagnetPull,
                    Action onAnimationComplete);
    void ResetMagnetAnimation();
    // Every wobble and growth of the pulled blocks completed and forgotten.
    void StopSequences();
    bool IsShown() const;
    std::size_t RunningBlockSequenceCount() const;

protected:
    void OnDestroy() override;

private:
    void OnMagnetEvent(const std::string& name);
    void OnTileComplete(const engine::SkeletonAnimation::TrackEntry& entry);
    void InvokeActionAfterGivenTime(float seconds, Action action);

    engine::TweenManager* _tweens = nullptr;
    CalvixGameplayBoardView* _views = nullptr;
    const CalvixGameplayQuintaraController* _board = nullptr;
    CalvixBlockList _blocksToPull;
    CalvixBlockHandle _mainBlock;
    std::vector<engine::Sequence> _blockSequences;
    engine::Tween _maskTween;
    engine::Subscription _magnetEvents;
    engine::Subscription _tileComplete;
    // Pending waits of one pull die when the next pull resets the magnet.
    std::shared_ptr<const void> _pullToken;
};

// The board's way to the two animations.
class CalvixSpineAnimationController : public engine::Component {
public:
    CalvixHammerSpineAnimationController* _calvixHammerSpineAnimationController = nullptr;
    CalvixMagnetAnimationController* calvixMagnetAnimationController = nullptr;

    void HitHammerToPosition(const CalvixGameplayBlockController& block, std::function<void()> hammerHit);
    void MagnetPull(CalvixBlockHandle mainBlock, const CalvixBlockList& blocksToPull,
                    std::function<void()> onMagnetPull, std::function<void()> onAnimationComplete);
};

// The swap's feedback: a marker that pulses on the first picked block until the second pick, and the
// sound of the exchange, which starts `delayTime` seconds after it is asked for. The second marker is
// hidden with the first and never shown.
class CalvixSwapPowerUpFeedback : public engine::Component {
public:
    engine::GameObject* _firstBlockSelectAnimator = nullptr;
    engine::GameObject* _secondBlockSelectAnimator = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    std::shared_ptr<const engine::AudioClip> _AudioClip;
    float delayTime = 0.05f;

    void Setup(engine::TweenManager& tweens) { _tweens = &tweens; }
    void ShowFirstMarker(Vector3 worldPosition);
    void HideMarkers();
    void PlaySwapSound();
    bool IsFirstMarkerShown() const;
    int SwapSoundCount() const { return _swapSoundCount; }

protected:
    void OnDestroy() override { _pulse.Kill(); }

private:
    engine::TweenManager* _tweens = nullptr;
    engine::Tween _pulse;
    int _swapSoundCount = 0;
};

// Builds the hammer and the magnet (hidden) under root and hooks them into the board: from then on the
// board's hammer and magnet wait for their animations. unlockInput is the scene's input unlock.
CalvixSpineAnimationController& BuildPowerUpAnimations(engine::GameObject& root,
                                                       CalvixGameplayBoardView& views,
                                                       CalvixGameplayQuintaraController& board,
                                                       engine::TweenManager& tweens,
                                                       std::function<void()> unlockInput);
// Builds the swap's markers (hidden) and its sound under root.
CalvixSwapPowerUpFeedback& BuildSwapPowerUpFeedback(engine::GameObject& root, engine::TweenManager& tweens);
} // namespace Assets::VornGames::Game::Scripts
