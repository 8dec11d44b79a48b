#pragma once

#include "board/CalvixBlockMotion.h"
#include "board/CalvixBlockRecords.h"
#include "board/CalvixBlockStore.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class BoxCollider2D;
class GameObject;
class LineRenderer;
struct Sprite;
class SpriteRenderer;
class TextRenderer;
class Transform;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
// The picture of one block: a coloured tile with its number, outline, glow, saturation overlay, crown,
// chain line and tutorial mask, and the block's own animations. Pooled and prepared again for every
// spawn. Its animations act on the content, so the block object keeps its cell for the touch test; the
// merge and swap move the whole block. The block's record it shows is its own CalvixBlockItemData part.
class CalvixGameplayBlockController : public engine::Component, public CalvixBlockItemData {
public:
    using Action = std::function<void()>;

    // The layer the board's touch ray looks at, and the one of blocks it must not find.
    static constexpr int BlockActiveLayer = 7;
    static constexpr int BlockInactiveLayer = 0;

    // A block template with every part wired. `insideBoardMask`: the block shows only inside the board's
    // mask, so that blocks dropping in appear from the board's top edge, not from behind the HUD.
    static engine::Template MakeTemplate(const std::string& name = "Block", float cellSize = 1.0f,
                                         bool insideBoardMask = false);

    // Where the animations run, and which set of them (fixed for a game).
    void SetTweens(engine::TweenManager* tweens) { _tweens = tweens; }
    void SetNewGameplayAnimations(bool newAnimations) { _isNewGameplayAnimations = newAnimations; }

    // ---- Record ---------------------------------------------------------------------------------------
    CalvixBlockHandle Handle; // the board's block this picture shows
    bool IsActivated = false;
    bool IsDestroyed = false;
    Vector3 InitialScale{1.0f, 1.0f, 1.0f};

    // Full reset for a (re)used block: visible, not touchable until released.
    void PrepareBlock(const CalvixBlockItemData& data);
    void UpdateBlockItem(const CalvixBlockItemData& data);
    void UpdateBlockItemWithoutUpdateUI(const CalvixBlockItemData& data);
    void SetBlockNumber(const mpz_class& number);
    void SetBlockColor(Color32 color);
    void SetTextColor(Color32 color);

    // Play state; each is one-shot.
    void ReleaseBlock();
    void StopBlock();
    void DestroyBlock();

    // ---- Look -----------------------------------------------------------------------------------------
    virtual void SetBlockSpriteSortingLayer(const std::string& sortingLayerName);
    virtual void SetBlockSpriteSortingOrder(int sortingOrder);
    virtual void SetLineRendererSortingLayer(const std::string& sortingLayerName);
    virtual void SetLineRendererSortingOrder(int sortingOrder);
    virtual void SetGlowRendererSortingLayer(const std::string& sortingLayerName);
    virtual void SetGlowRendererSortingOrder(int sortingOrder);
    virtual void SetBlockNumberTextSortingLayer(const std::string& sortingLayerName);
    void SetBlockNumberTextSortingOrder(int sortingOrder);
    void ResetSortingLayers();
    void ResetSortingOrders();
    void ActivateMask(bool active);
    void MakeMagnetPullable();
    void ResetTutorialMask();
    void ActivateGlow(bool active);
    void ActivateSaturationSprite(bool active);
    void ResetOutlineColor();
    void ResetCrownColor();
    void ResetGlow();
    void ShowMaxReachTierUI();
    void HideMaxReachTierUI();
    bool IsCrowned() const;
    // The chain line from the block to (targetX, targetY), in the block's colour.
    void SetLineRenderer(float targetX, float targetY);
    void ResetLineRenderer();
    engine::Tween StartChangeBlockColorTween(Color32 endValue, float duration, engine::Ease ease);

    // ---- Animations -----------------------------------------------------------------------------------
    void StartAppearSequence(float mergedItemScaleDuration, engine::Ease mergedItemScaleEase,
                             Action onComplete);
    void StartDetectBlockItemSequence(float delay, Action onComplete);
    void StartPreviousLastBlockItemSequence(float delay, Action onComplete);
    void StartUndetectBlockItemSequence(float delay, Action onComplete);
    engine::Sequence StartMergeBlockItemSequence(Vector3 targetPosition, float delay, Action onComplete,
                                                 bool fromMagnet, bool isFinalBlock);
    engine::Sequence StartRemoveBlockItemSequence(float delay, Action onStart, Action onComplete);
    engine::Sequence StartTierUpBlockItemSequence(float delay, Action onHalf, Action onComplete);
    engine::Sequence StartSwapBlockItemSequence(Vector3 targetPosition, float delay, Action onComplete);
    // The landing bounce after a drop: the content, hung from the bottom pivot, squashes to scale
    // vertically in duration and back; then it returns under the block.
    engine::Sequence StartBounceSequence(float scale, float duration, engine::Ease ease);
    // The merged block of the new animations: hidden while the blocks fly in, growing from 0 to its rest
    // scale in duration.
    void HideForMerge(float duration);
    void Show();
    // The block object's scale as a share of its rest scale.
    void SetScaleFactor(float factor);
    // Shown and grown from 0 to the rest scale.
    void ScaleIn(float duration, engine::Ease ease);
    // The weekly objective's icon on this block, placed as the theme wants it.
    void PrepareObjectiveBlock(const engine::Sprite& icon, Vector3 localPosition, float localScale,
                               float localRotationZ);
    bool IsObjectiveShown() const;
    // The objective icon's world position (where its flight to the counter starts); shown or hidden.
    Vector3 GetWeeklyChallengeObjectiveSpriteWorldPosition() const;
    void SetWeeklyChallengeObjectiveSpriteStatus(bool status);
    // The colour wave's flash: the saturation overlay goes to half-transparent white in 0.1 s and back.
    void StartColorWaveFlash();
    // Runs the action after waitTime seconds of game time, unless the block goes back to its pool first.
    void InvokeActionAfterGivenTime(float waitTime, Action action);
    void ChangeBlockLayer(int layer);
    void SetColliderStatus(bool enabled);
    // The push of a block around the one under the finger: its content moves to localPosition.
    void PushRoutine(Vector3 localPosition);
    static Vector3 GetResetPosition() { return Vector3::Zero(); }

    void StopDetectBlockItemSequence(bool completeSequence);
    void StopUndetectBlockItemSequence(bool completeSequence = false);
    void StopPreviousLastBlockItemSequence(bool completeSequence = false);
    void StopMergeBlockItemSequence(bool completeSequence = false);
    void StopRemoveBlockItemSequence(bool completeSequence = false);
    void StopTierUpBlockItemSequence(bool completeSequence = false);
    void StopSwapBlockItemSequence(bool completeSequence = false);
    void StopAllSequences(bool completeSequence);

    bool IsDetectRunning() const { return _detectBlockItemSequence.IsAlive(); }
    bool IsMergeRunning() const { return _mergeBlockItemSequence.IsAlive(); }
    bool IsSwapRunning() const { return _swapBlockItemSequence.IsAlive(); }
    bool IsShown() const;
    bool IsColliderEnabled() const;
    bool IsNumberVisible() const;

    // ---- Tuning ---------------------------------------------------------------------------------------
    float _detectBlockScaleDuration = 0.32f;
    float _detectBlockScaleVectorPunch = 0.24f;
    float _detectBlockNewGameplayScaleDuration = 0.32f;
    float _detectBlockNewGameplayScale = ValuesFromSR::lastDetectedBlockScale;
    float _previousDetectBlockNewGameplayScale = ValuesFromSR::previousDetectedBlockScale;
    float _undetectBlockScaleDuration = 0.32f;
    float _undetectBlockScaleVectorPunch = 0.24f;
    float _undetectBlockNewGameplayScaleDuration = 0.32f;
    float _undetectBlockNewGameplayScale = 1.0f;
    float _mergeBlockMoveDuration = 0.36f;
    float _mergeBlockRotateDuration = 0.36f;
    float _mergeBlockFadeDuration = 0.36f;
    Vector3 _mergeBlockRotatePosition{0.0f, 0.0f, -90.0f};
    CalvixMergeBandTuning _mergeBands;
    float newGameplayInitialScale = ValuesFromSR::mergeInitialScale;
    engine::Ease newGameplayAnimationMoveEase = engine::Ease::OutQuad;
    engine::Ease newGameplayAnimationScaleEase = engine::Ease::Linear;
    engine::Ease newGameplayAnimationRotateEase = engine::kDefaultEase;
    float magnetBlockMoveDuration = 0.4f;
    float magnetBlockRotateDuration = 0.4f;
    float magnetBlockFadeDuration = 0.4f;
    float _removeBlockFadeDuration = 0.32f;
    float _removeBlockScale = 0.1f;
    float _tierUpBlockHideScaleDuration = 0.32f;
    float _tierUpBlockShowScaleDuration = 0.32f;
    float _tierUpBlockShowIntervalDuration = 0.18f;
    float _tierUpBlockHideScale = 0.1f;
    float _tierUpBlockShowScale = 1.0f;
    float _swapBlockMoveDuration = 0.7f;
    float _swapBlockRotateDuration = 0.7f;
    Vector3 _swapBlockRotatePosition{0.0f, 0.0f, -360.0f};
    float _pushDuration = ValuesFromSR::_pushDuration;

    // Parts, wired by the template.
    engine::BoxCollider2D* _collider = nullptr;
    engine::Transform* _content = nullptr;
    engine::Transform* _bottomPivot = nullptr;
    engine::GameObject* _crownHolder = nullptr;
    engine::SpriteRenderer* _blockSprite = nullptr;
    engine::SpriteRenderer* _crownSprite = nullptr;
    engine::SpriteRenderer* _outlineSprite = nullptr;
    engine::SpriteRenderer* _glowSprite = nullptr;
    engine::SpriteRenderer* _saturationSprite = nullptr;
    engine::TextRenderer* _numberText = nullptr;
    engine::LineRenderer* _lineRenderer = nullptr;
    engine::GameObject* _maskObject = nullptr;
    engine::SpriteRenderer* _objectiveSprite = nullptr;

private:
    engine::TweenManager& Tweens() const;
    engine::Tween ContentScaleTo(Vector3 scale, float duration) const;
    engine::Tween ContentPositionTo(Vector3 position, float duration) const;
    engine::Tween ContentScalePunch(float punch, float duration) const;
    engine::Tween PositionTo(Vector3 position, float duration) const;
    engine::Tween SpriteColorTo(engine::SpriteRenderer* sprite, engine::Color color, float duration) const;
    engine::Tween TextColorTo(engine::Color color, float duration) const;
    engine::Sequence NewSequence() const;
    void SetLayerRecursively(int layer);
    // The end of a scale animation: the content settles at scale, slot forgets its sequence, onComplete runs.
    Action SettleContentScale(engine::Sequence& slot, Vector3 scale, Action onComplete);

    engine::TweenManager* _tweens = nullptr;
    bool _isNewGameplayAnimations = false;
    bool _isReleased = false;
    bool _isDestroyed = false;
    engine::Sequence _detectBlockItemSequence;
    engine::Sequence _detectedPreviousLastBlockItemSequence;
    engine::Sequence _undetectBlockItemSequence;
    engine::Sequence _mergeBlockItemSequence;
    engine::Sequence _removeBlockItemSequence;
    engine::Sequence _tierUpBlockItemSequence;
    engine::Sequence _swapBlockItemSequence;
    engine::Tween _pushFromBlockTween;
    engine::Tween _scaleInTween;
    Vector3 _contentLastUndetectedLocalPosition;
};
} // namespace Assets::VornGames::Game::Scripts
