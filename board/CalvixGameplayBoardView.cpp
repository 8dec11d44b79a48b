/*
 * Turns the board's block records into pooled pictures and plays the feedback the board asks for.
 * A spawn takes a picture from the pool and files it under its record's slot; later calls name the
 * block by handle, and ViewOf finds the picture or yields null, so a call for a block without one
 * is skipped or completes at once. LateUpdate copies the records' positions to the pictures,
 * except while a picture runs its own merge or swap. Setup has to come first, and OnBoardLayout
 * before the spawns, since the item scale is applied only when a picture is taken.
 */
#include "board/CalvixGameplayBoardView.h"

#include "board/CalvixFloatingPopups.h"

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixGameplayQuintaraController.h"
#include "board/CalvixHintData.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer2D.h"
#include "framework/particles/ParticleSpawner.h"

namespace Assets::VornGames::Game::Scripts {
// The record store and the tween manager are kept as plain pointers, so both have to outlive this
// view. Block pictures live under the given container, while the merge particles get a container
// of their own under this object.
void CalvixGameplayBoardView::Setup(const CalvixBlockStore& blocks, engine::TweenManager& tweens,
                                    engine::Template blockTemplate, engine::GameObject& blockContainer,
                                    Vector3 itemScale) {
    _blocks = &blocks;
    _tweens = &tweens;
    _blockContainer = engine::Handle<engine::GameObject>(blockContainer);
    _pool = std::make_unique<engine::ObjectPool>(std::move(blockTemplate), &blockContainer);
    _itemScale = itemScale;
    engine::GameObject& particles = engine::GameObject::Create("MergeParticles", &GetGameObject());
    _mergeParticleContainer = engine::Handle<engine::GameObject>(particles);
    auto particleTemplate = [](const char* name, int burst, float speed) {
        // Burst and speed are captured by value because the pools keep this builder and may run it
        // after Setup has returned, when its parameters are gone.
        return engine::Template(name, [burst, speed](engine::GameObject& root) {
            auto& system = root.AddComponent<engine::ParticleSystem>();
            system.Burst = burst;
            system.StartSpeed = speed;
            system.StartLifetime = 0.6f;
            system.StartSize = 0.18f;
            system.SetSortingOrder(20);
            root.AddComponent<Assets::Scripts::ParticleSpawner>().SetParticleSystem(&system);
        });
    };
    // The two pools differ in strength: a burst of 14 at speed 2.5 here, and one of 8 at speed 1.6
    // in the next, which PlayMergeParticle picks when it is asked for the new animations.
    _mergeParticlePool =
        std::make_unique<engine::ObjectPool>(particleTemplate("MergeParticle", 14, 2.5f), &particles);
    _newGameplayParticlePool = std::make_unique<engine::ObjectPool>(
        particleTemplate("NewGameplayMergeParticle", 8, 1.6f), &particles);
    _blockSelectAudioSource = &GetGameObject().AddComponent<engine::AudioSource>();
    _blockSelectAudioClip =
        engine::AudioClip::Tone("block-select", 740.0f, 0.07f, engine::Waveform::Triangle, 0.35f, 980.0f);
}

// The objects are kept as plain pointers and have to outlive this view. Each may be null;
// OnBoardLayout then leaves that part out.
void CalvixGameplayBoardView::SetBackground(engine::SpriteRenderer* background, engine::GameObject* mask,
                                            engine::GameObject* blackOut, engine::GameObject* boardRoot) {
    _background = background;
    _mask = mask;
    _blackOut = blackOut;
    _boardRoot = boardRoot;
}

// Three checks keep a stale handle from reaching a picture: the record must be alive, its slot
// must have been filed, and the picture's own handle must equal the one asked for. The last keeps
// a picture filed for another block of the same slot from answering. A result other than null also
// means that the record exists, which is why callers dereference _blocks->Get(block) without a
// test.
CalvixGameplayBlockController* CalvixGameplayBoardView::ViewOf(CalvixBlockHandle block) const {
    if (!_blocks || !_blocks->IsAlive(block) || block.Slot >= _views.size())
        return nullptr;
    CalvixGameplayBlockController* view = _views[block.Slot].Get();
    return view && view->Handle == block ? view : nullptr;
}

// The new scale reaches only pictures spawned after this call; those already on the board keep
// theirs. A layout without a camera size leaves the camera's size as it is.
void CalvixGameplayBoardView::OnBoardLayout(const CalvixBoardLayout& layout) {
    // Every route to a board sets the blocks' scale, the saved and tutorial boards too.
    _itemScale = layout.ItemScale;
    if (_boardRoot && layout.MoveBoardRoot)
        _boardRoot->GetTransform().SetPosition(layout.BoardRootPosition);
    if (_background) {
        _background->GetTransform().SetPosition(layout.BackgroundPosition);
        _background->Size = {layout.BackgroundWidth, layout.BackgroundHeight};
    }
    if (_mask)
        _mask->GetTransform().SetLocalScale(layout.MaskScale);
    if (_blackOut)
        _blackOut->GetTransform().SetLocalScale(layout.BlackOutScale);
    if (_camera && layout.CameraOrthographicSize)
        _camera->OrthographicSize = *layout.CameraOrthographicSize;
}

void CalvixGameplayBoardView::PrepareBlockContainerPosition(Vector3 position) {
    if (engine::GameObject* container = _blockContainer.Get())
        container->GetTransform().SetPosition(position);
}

void CalvixGameplayBoardView::DespawnFloatingPopups() {
    if (!_floatingPopups)
        return;
    _floatingPopups->DespawnMatchPopups();
    _floatingPopups->DespawnBestScoreParticles();
}

// A block without a record, or a call before Setup, gives no picture, and ViewOf then answers null
// for that block.
void CalvixGameplayBoardView::OnBlockSpawned(CalvixBlockHandle block) {
    const CalvixBlockState* state = _blocks ? _blocks->Get(block) : nullptr;
    if (!state || !_pool)
        return;
    engine::GameObject& object =
        _pool->Spawn(state->Position, engine::Quaternion::Identity(), _blockContainer.Get());
    object.GetTransform().SetPosition(state->Position);
    object.GetTransform().SetLocalScale(_itemScale);
    auto* view = object.GetComponent<CalvixGameplayBlockController>();
    if (!view)
        return;
    // Tweens, animation switch and handle go in before PrepareBlock, so that it finds the values
    // of this block and not those left on a reused picture.
    view->SetTweens(_tweens);
    view->SetNewGameplayAnimations(_isNewGameplayAnimations);
    view->Handle = block;
    view->PrepareBlock(state->ToItemData());
    // The slot is used directly as the index, so the list grows to fit: slot 5 with 3 entries
    // resizes it to 6 and leaves 3 and 4 as empty handles, which LateUpdate skips.
    if (_views.size() <= block.Slot)
        _views.resize(block.Slot + 1);
    _views[block.Slot] = engine::Handle<CalvixGameplayBlockController>(view);
}

void CalvixGameplayBoardView::OnBlockUpdated(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->UpdateBlockItem(_blocks->Get(block)->ToItemData());
}

// The record must already hold the new state when this is called: the direction is read from
// IsActivated and not passed in.
void CalvixGameplayBoardView::OnBlockPlayStateChanged(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block)) {
        if (_blocks->Get(block)->IsActivated)
            view->ReleaseBlock();
        else
            view->StopBlock();
    }
}

// Has to be called while the record is still alive. Once it is gone, ViewOf yields null and the
// picture would stay out of the pool.
void CalvixGameplayBoardView::OnBlockDespawned(CalvixBlockHandle block) {
    auto* view = ViewOf(block);
    if (!view)
        return;
    view->DestroyBlock();
    // The handle and the slot entry are cleared before the picture goes back, so a picture waiting
    // in the pool can neither answer for the old block nor be moved by LateUpdate.
    view->Handle = {};
    _views[block.Slot].Reset();
    _pool->Despawn(view->GetGameObject());
}

void CalvixGameplayBoardView::PrepareObjectiveBlock(CalvixBlockHandle block, const engine::Sprite& icon,
                                                    const CalvixObjectiveDecoration& decoration) {
    // The icon sits at the block's upper right corner, as the theme places it.
    if (auto* view = ViewOf(block))
        view->PrepareObjectiveBlock(icon, decoration.LocalPosition, decoration.LocalScale,
                                    decoration.LocalRotationZ);
}

// Positions are pulled from the records and not pushed by events, so the board moves a block by
// changing its record alone.
void CalvixGameplayBoardView::LateUpdate() {
    if (!_blocks)
        return;
    for (const auto& handle : _views) {
        CalvixGameplayBlockController* view = handle.Get();
        // The merge and the swap fly the picture themselves.
        if (!view || view->IsMergeRunning() || view->IsSwapRunning())
            continue;
        // A record that no longer exists gives null, and the picture then stays where it was last.
        if (const CalvixBlockState* state = _blocks->Get(view->Handle))
            view->GetTransform().SetPosition(state->Position);
    }
}

// Pitch and count are stored before the source is tested, so they advance even when no sound can
// be played.
void CalvixGameplayBoardView::PlayBlockSelectAudio(float pitch) {
    _lastSelectPitch = pitch;
    ++_selectSoundCount;
    if (_blockSelectAudioSource) {
        _blockSelectAudioSource->SetPitch(pitch);
        _blockSelectAudioSource->PlayOneShot(_blockSelectAudioClip);
    }
}

void CalvixGameplayBoardView::ActivateGlow(CalvixBlockHandle block, bool active) {
    if (auto* view = ViewOf(block))
        view->ActivateGlow(active);
}

void CalvixGameplayBoardView::PushBlock(CalvixBlockHandle block, Vector3 localOffset) {
    if (auto* view = ViewOf(block))
        view->PushRoutine(localOffset);
}

// Just x and y reach the line; the finger's depth is dropped.
void CalvixGameplayBoardView::DrawLineToFinger(CalvixBlockHandle block, Vector3 finger) {
    if (auto* view = ViewOf(block))
        view->SetLineRenderer(finger.x, finger.y);
}

void CalvixGameplayBoardView::FixLine(CalvixBlockHandle block, Vector3 end) {
    if (auto* view = ViewOf(block))
        view->SetLineRenderer(end.x, end.y);
}

void CalvixGameplayBoardView::ResetLine(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->ResetLineRenderer();
}

void CalvixGameplayBoardView::StopAllSequences(CalvixBlockHandle block, bool complete) {
    if (auto* view = ViewOf(block))
        view->StopAllSequences(complete);
}

void CalvixGameplayBoardView::StartDetectSequence(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->StartDetectBlockItemSequence(0.0f, nullptr);
}

void CalvixGameplayBoardView::StartPreviousLastSequence(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->StartPreviousLastBlockItemSequence(0.0f, nullptr);
}

void CalvixGameplayBoardView::StartUndetectSequence(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->StartUndetectBlockItemSequence(0.0f, nullptr);
}

void CalvixGameplayBoardView::ShowCrown(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->ShowMaxReachTierUI();
}

void CalvixGameplayBoardView::HideCrown(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->HideMaxReachTierUI();
}

// Blocks without a picture are left out, but the hint's first block must have one, because its
// rest scale and colour drive the flash of all the others. On false nothing was stopped or
// started, and onComplete is not called.
bool CalvixGameplayBoardView::StartHintFlash(const CalvixHintData& hint, std::function<void()> onComplete) {
    std::vector<CalvixGameplayBlockController*> views;
    for (CalvixBlockHandle block : hint.MatchBlockItemsList)
        if (auto* view = ViewOf(block))
            views.push_back(view);
    // An empty hint leaves views empty too, so the test ends before front() is called on an empty
    // list.
    if (views.empty() || !ViewOf(hint.MatchBlockItemsList.front()))
        return false;
    // The old flash ends before the new one is stored: its completion callback clears
    // _showHintSequence and would otherwise wipe the new handle.
    StopHintFlash();

    CalvixGameplayBlockController* first = views.front();
    const Vector3 rest = first->InitialScale;
    const Color32 base = first->BlockColor;
    const Color32 bright = HintFlashColor(base);
    engine::Sequence flash = _tweens->CreateSequence();
    // Three passes of 0.9 s with two pauses of 0.3 s make 3.3 s. Within a pass the scale takes
    // 0.45 + 0.45 s and the colour 4 x 0.225 s, so both are back at their base values together.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0)
            flash.AppendInterval(0.3);
        engine::Sequence passSequence = _tweens->CreateSequence();
        for (CalvixGameplayBlockController* view : views) {
            engine::Transform* t = &view->GetTransform();
            auto get = [t] { return t->LocalScale(); };
            auto set = [t](Vector3 s) { t->SetLocalScale(s); };
            engine::Sequence scale = _tweens->CreateSequence();
            scale.Append(_tweens->To<Vector3>(get, set, rest * 1.06f, 0.45).SetEase(engine::Ease::OutQuad))
                .Append(_tweens->To<Vector3>(get, set, rest, 0.45).SetEase(engine::Ease::InQuad));
            engine::Sequence colour = _tweens->CreateSequence();
            for (Color32 c : {bright, base, bright, base})
                colour.Append(view->StartChangeBlockColorTween(c, 0.225f, engine::Ease::Linear));
            // Everything is inserted at 0, so the blocks of a pass grow and flash in step instead
            // of one after the other.
            passSequence.Insert(0.0, scale).Insert(0.0, colour);
        }
        flash.Append(passSequence);
    }
    flash.OnComplete([this, onComplete] {
        // Cleared before the caller's callback runs, so that a callback which starts another hint
        // keeps the handle of its new flash.
        _showHintSequence = {};
        if (onComplete)
            onComplete();
    });
    _showHintSequence = flash;
    return true;
}

void CalvixGameplayBoardView::StopHintFlash() {
    // Works on a copy because ending the flash with completion can run its callback, which clears
    // the field in the middle of the call. It also runs with no flash stored, so Kill has to
    // accept an empty sequence.
    engine::Sequence running = _showHintSequence;
    running.Kill(true);
    _showHintSequence = {};
}
} // namespace Assets::VornGames::Game::Scripts

namespace Assets::VornGames::Game::Scripts {
// Without a picture the result is an empty sequence, as with the bounce, remove and swap below, so
// callers must be ready for one that has nothing to play.
engine::Sequence CalvixGameplayBoardView::StartMergeBlockItemSequence(CalvixBlockHandle block, Vector3 target,
                                                                      bool fromMagnet, bool isFinalBlock) {
    auto* view = ViewOf(block);
    return view ? view->StartMergeBlockItemSequence(target, 0.0f, nullptr, fromMagnet, isFinalBlock)
                : engine::Sequence{};
}

void CalvixGameplayBoardView::HideMergedBlockItem(CalvixBlockHandle block, float duration) {
    if (auto* view = ViewOf(block))
        view->HideForMerge(duration);
}

void CalvixGameplayBoardView::ShowBlockItem(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->Show();
}

void CalvixGameplayBoardView::SetBlockItemScale(CalvixBlockHandle block, float factor) {
    if (auto* view = ViewOf(block))
        view->SetScaleFactor(factor);
}

// Without a picture the callback runs at once, before this method returns, so a caller that waits
// for it is not left hanging.
void CalvixGameplayBoardView::StartAppearSequence(CalvixBlockHandle block, float duration, engine::Ease ease,
                                                  std::function<void()> onComplete) {
    if (auto* view = ViewOf(block))
        view->StartAppearSequence(duration, ease, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

void CalvixGameplayBoardView::ShowMagnetMergedBlockItem(CalvixBlockHandle block, float duration,
                                                        engine::Ease ease) {
    if (auto* view = ViewOf(block))
        view->ScaleIn(duration, ease);
}

void CalvixGameplayBoardView::MakeMagnetPullable(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->MakeMagnetPullable();
}

// Does nothing before Setup, when neither pool exists. The position's depth is replaced by 0, so
// only x and y place the burst.
void CalvixGameplayBoardView::PlayMergeParticle(Vector3 position, Color32 color, bool newAnimations) {
    engine::ObjectPool* pool = newAnimations ? _newGameplayParticlePool.get() : _mergeParticlePool.get();
    if (!pool)
        return;
    engine::GameObject& object = pool->Spawn({position.x, position.y, 0.0f}, engine::Quaternion::Identity(),
                                             _mergeParticleContainer.Get());
    auto* spawner = object.GetComponent<Assets::Scripts::ParticleSpawner>();
    if (!spawner || !spawner->GetParticleSystem())
        return;
    object.GetTransform().SetLocalScale(Vector3::One() * 1.4f);
    // Colour and pool are set before playing: the start colour applies to particles emitted
    // afterwards, and the spawner must know the pool its object came from.
    spawner->GetParticleSystem()->StartColor = color.ToColor();
    spawner->SetPool(pool);
    spawner->PlayParticle(1.0f);
}

std::size_t CalvixGameplayBoardView::ActiveMergeParticleCount() const {
    return (_mergeParticlePool ? _mergeParticlePool->SpawnedCount() : 0) +
           (_newGameplayParticlePool ? _newGameplayParticlePool->SpawnedCount() : 0);
}

// The show is handed the picture and not the handle, so a block without a picture gives no show,
// even if one is set.
void CalvixGameplayBoardView::CheckForCombo(int comboCount, CalvixBlockHandle block) {
    if (auto* view = ViewOf(block); view && _comboShow)
        _comboShow(comboCount, *view);
}

void CalvixGameplayBoardView::ActivateSaturationSprite(CalvixBlockHandle block, bool active) {
    if (auto* view = ViewOf(block))
        view->ActivateSaturationSprite(active);
}

engine::Sequence CalvixGameplayBoardView::StartLandingBounceSequence(CalvixBlockHandle block, float scale,
                                                                     float duration, engine::Ease ease) {
    auto* view = ViewOf(block);
    return view ? view->StartBounceSequence(scale, duration, ease) : engine::Sequence{};
}

engine::Sequence CalvixGameplayBoardView::StartRemoveBlockItemSequence(CalvixBlockHandle block) {
    auto* view = ViewOf(block);
    return view ? view->StartRemoveBlockItemSequence(0.0f, nullptr, nullptr) : engine::Sequence{};
}

// Without a picture both callbacks still run, the half-way one first, so the work hung on them
// happens in the usual order, only without delay.
void CalvixGameplayBoardView::StartTierUpBlockItemSequence(CalvixBlockHandle block,
                                                           std::function<void()> onHalf,
                                                           std::function<void()> onComplete) {
    if (auto* view = ViewOf(block)) {
        view->StartTierUpBlockItemSequence(0.0f, std::move(onHalf), std::move(onComplete));
        return;
    }
    if (onHalf)
        onHalf();
    if (onComplete)
        onComplete();
}

engine::Sequence CalvixGameplayBoardView::StartSwapBlockItemSequence(CalvixBlockHandle block,
                                                                     Vector3 target) {
    auto* view = ViewOf(block);
    return view ? view->StartSwapBlockItemSequence(target, 0.0f, nullptr) : engine::Sequence{};
}

void CalvixGameplayBoardView::StopSwapBlockItemSequence(CalvixBlockHandle block, bool complete) {
    if (auto* view = ViewOf(block))
        view->StopSwapBlockItemSequence(complete);
}
} // namespace Assets::VornGames::Game::Scripts

namespace Assets::VornGames::Game::Scripts {
// The visited list is shared by all branches, and a block enters it before its delay begins, so
// two neighbours can't both start it. From the corner of a full 3 by 3 board, 3 blocks flash after
// 0.1 s and the other 5 after 0.2 s. A block without a picture neither flashes nor passes the wave
// on.
void CalvixGameplayBoardView::ColorWaveRecursively(const CalvixGameplayQuintaraController& board,
                                                   CalvixBlockHandle block,
                                                   std::shared_ptr<std::vector<CalvixBlockHandle>> visited) {
    CalvixGameplayBlockController* view = ViewOf(block);
    if (!view)
        return;
    visited->push_back(block);
    view->StartColorWaveFlash();
    // Copied now, so a block that moves during the delay still spreads the wave from where it
    // flashed. The board is captured by reference and has to outlive the pending delays.
    const VornGridPoint at = view->BlockGridPoint;
    view->InvokeActionAfterGivenTime(0.1f, [this, &board, at, visited] {
        static constexpr int Offsets[8][2] = {{0, 1},  {0, -1}, {1, 0},   {-1, 0},
                                              {-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
        // From a block at the edge this also asks for points outside the board, such as (-1, 0);
        // an empty handle ends the spread in that direction.
        for (const auto& [dx, dy] : Offsets) {
            const CalvixBlockHandle next =
                board.GetBlockItemFromInstantiatedBoardBlockItemArray({at.X + dx, at.Y + dy});
            if (next && std::find(visited->begin(), visited->end(), next) == visited->end())
                ColorWaveRecursively(board, next, visited);
        }
    });
}
} // namespace Assets::VornGames::Game::Scripts
