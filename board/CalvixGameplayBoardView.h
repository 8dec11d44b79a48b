#pragma once

#include "board/CalvixGameplayBlockController.h"
#include "board/ICalvixBoardPresenter.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ObjectPool.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class SpriteRenderer;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
class CalvixFloatingPopupsView;
class CalvixGameplayQuintaraController;

// Shows the board: a pooled block view for every block record, the background and camera of the
// layout, and the chain and hint feedback the board asks for. It follows the records and keeps no
// game state of its own.
class CalvixGameplayBoardView : public engine::Component, public ICalvixBoardPresenter {
public:
    void Setup(const CalvixBlockStore& blocks, engine::TweenManager& tweens, engine::Template blockTemplate,
               engine::GameObject& blockContainer, Vector3 itemScale);
    void SetNewGameplayAnimations(bool newAnimations) { _isNewGameplayAnimations = newAnimations; }
    void SetItemScale(Vector3 itemScale) { _itemScale = itemScale; }
    void SetCamera(engine::Camera* camera) { _camera = camera; }
    void SetBackground(engine::SpriteRenderer* background, engine::GameObject* mask,
                       engine::GameObject* blackOut, engine::GameObject* boardRoot);

    // The board's black-out object (the power-up blackout's dark sprite), or null.
    engine::GameObject* BlackOut() const { return _blackOut; }
    // The picture of a block, or null.
    CalvixGameplayBlockController* ViewOf(CalvixBlockHandle block) const;
    float LastSelectPitch() const { return _lastSelectPitch; }
    int SelectSoundCount() const { return _selectSoundCount; }

    // ICalvixBoardPresenter
    void OnBoardLayout(const CalvixBoardLayout& layout) override;
    void PrepareBlockContainerPosition(Vector3 position) override;
    void DespawnFloatingPopups() override;
    // The floating popups' pools (none: nothing to take back at the end of a level).
    void SetFloatingPopups(CalvixFloatingPopupsView* popups) { _floatingPopups = popups; }
    void OnBlockSpawned(CalvixBlockHandle block) override;
    void OnBlockUpdated(CalvixBlockHandle block) override;
    void OnBlockPlayStateChanged(CalvixBlockHandle block) override;
    void OnBlockDespawned(CalvixBlockHandle block) override;
    void PrepareObjectiveBlock(CalvixBlockHandle block, const engine::Sprite& icon,
                               const CalvixObjectiveDecoration& decoration) override;
    void PlayBlockSelectAudio(float pitch) override;
    void ActivateGlow(CalvixBlockHandle block, bool active) override;
    void PushBlock(CalvixBlockHandle block, Vector3 localOffset) override;
    void DrawLineToFinger(CalvixBlockHandle block, Vector3 fingerWorldPosition) override;
    void FixLine(CalvixBlockHandle block, Vector3 end) override;
    void ResetLine(CalvixBlockHandle block) override;
    void StopAllSequences(CalvixBlockHandle block, bool complete) override;
    void StartDetectSequence(CalvixBlockHandle block) override;
    void StartPreviousLastSequence(CalvixBlockHandle block) override;
    void StartUndetectSequence(CalvixBlockHandle block) override;
    void ShowCrown(CalvixBlockHandle block) override;
    void HideCrown(CalvixBlockHandle block) override;
    engine::Sequence StartMergeBlockItemSequence(CalvixBlockHandle block, Vector3 target, bool fromMagnet,
                                                 bool isFinalBlock) override;
    void HideMergedBlockItem(CalvixBlockHandle block, float duration) override;
    void ShowBlockItem(CalvixBlockHandle block) override;
    void SetBlockItemScale(CalvixBlockHandle block, float factor) override;
    void StartAppearSequence(CalvixBlockHandle block, float duration, engine::Ease ease,
                             std::function<void()> onComplete) override;
    void ShowMagnetMergedBlockItem(CalvixBlockHandle block, float duration, engine::Ease ease) override;
    void MakeMagnetPullable(CalvixBlockHandle block) override;
    void PlayMergeParticle(Vector3 position, Color32 color, bool newAnimations) override;
    void CheckForCombo(int comboCount, CalvixBlockHandle block) override;
    void ActivateSaturationSprite(CalvixBlockHandle block, bool active) override;
    engine::Sequence StartLandingBounceSequence(CalvixBlockHandle block, float scale, float duration,
                                                engine::Ease ease) override;
    engine::Sequence StartRemoveBlockItemSequence(CalvixBlockHandle block) override;
    void StartTierUpBlockItemSequence(CalvixBlockHandle block, std::function<void()> onHalf,
                                      std::function<void()> onComplete) override;
    engine::Sequence StartSwapBlockItemSequence(CalvixBlockHandle block, Vector3 target) override;
    void StopSwapBlockItemSequence(CalvixBlockHandle block, bool complete) override;
    bool StartHintFlash(const CalvixHintData& hint, std::function<void()> onComplete) override;

    // Where the combo show of long merges plays (none: no show).
    void SetComboShow(std::function<void(int, CalvixGameplayBlockController&)> show) {
        _comboShow = std::move(show);
    }
    // The combo's colour wave: this block flashes, and 0.1 s later every block around it not yet visited
    // (up, down, right, left, then the diagonals), one ring every 0.1 s over every connected block.
    void ColorWaveRecursively(const CalvixGameplayQuintaraController& board, CalvixBlockHandle block,
                              std::shared_ptr<std::vector<CalvixBlockHandle>> visited);
    // Merge particles taken from the two pools and still playing.
    std::size_t ActiveMergeParticleCount() const;
    void StopHintFlash() override;

protected:
    void LateUpdate() override;

private:
    const CalvixBlockStore* _blocks = nullptr;
    engine::TweenManager* _tweens = nullptr;
    std::unique_ptr<engine::ObjectPool> _pool;
    std::unique_ptr<engine::ObjectPool> _mergeParticlePool;
    std::unique_ptr<engine::ObjectPool> _newGameplayParticlePool;
    engine::Handle<engine::GameObject> _mergeParticleContainer;
    std::function<void(int, CalvixGameplayBlockController&)> _comboShow;
    engine::Handle<engine::GameObject> _blockContainer;
    Vector3 _itemScale{1.0f, 1.0f, 1.0f};
    bool _isNewGameplayAnimations = false;
    std::vector<engine::Handle<CalvixGameplayBlockController>> _views; // by block slot
    engine::Camera* _camera = nullptr;
    CalvixFloatingPopupsView* _floatingPopups = nullptr;
    engine::SpriteRenderer* _background = nullptr;
    engine::GameObject* _mask = nullptr;
    engine::GameObject* _blackOut = nullptr;
    engine::GameObject* _boardRoot = nullptr;
    engine::Sequence _showHintSequence;
    engine::AudioSource* _blockSelectAudioSource = nullptr;
    std::shared_ptr<const engine::AudioClip> _blockSelectAudioClip;
    float _lastSelectPitch = 1.0f;
    int _selectSoundCount = 0;
};
} // namespace Assets::VornGames::Game::Scripts
