#include "board/CalvixGameplayBoardView.h"

#include "board/CalvixGameplayLevelGeneratorController.h"
#include "board/CalvixHintData.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

namespace Assets::VornGames::Game::Scripts {
void CalvixGameplayBoardView::Setup(const CalvixBlockStore& blocks, engine::TweenManager& tweens,
                                    engine::Template blockTemplate, engine::GameObject& blockContainer,
                                    Vector3 itemScale) {
    _blocks = &blocks;
    _tweens = &tweens;
    _blockContainer = engine::Handle<engine::GameObject>(blockContainer);
    _pool = std::make_unique<engine::ObjectPool>(std::move(blockTemplate), &blockContainer);
    _itemScale = itemScale;
    _blockSelectAudioSource = &GetGameObject().AddComponent<engine::AudioSource>();
    _blockSelectAudioClip =
        engine::AudioClip::Tone("block-select", 740.0f, 0.07f, engine::Waveform::Triangle, 0.35f, 980.0f);
}

void CalvixGameplayBoardView::SetBackground(engine::SpriteRenderer* background, engine::GameObject* mask,
                                            engine::GameObject* blackOut, engine::GameObject* boardRoot) {
    _background = background;
    _mask = mask;
    _blackOut = blackOut;
    _boardRoot = boardRoot;
}

CalvixGameplayBlockController* CalvixGameplayBoardView::ViewOf(CalvixBlockHandle block) const {
    if (!_blocks || !_blocks->IsAlive(block) || block.Slot >= _views.size())
        return nullptr;
    CalvixGameplayBlockController* view = _views[block.Slot].Get();
    return view && view->Handle == block ? view : nullptr;
}

void CalvixGameplayBoardView::OnBoardLayout(const CalvixBoardLayout& layout) {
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
    view->SetTweens(_tweens);
    view->SetNewGameplayAnimations(_isNewGameplayAnimations);
    view->Handle = block;
    view->PrepareBlock(state->ToItemData());
    if (_views.size() <= block.Slot)
        _views.resize(block.Slot + 1);
    _views[block.Slot] = engine::Handle<CalvixGameplayBlockController>(view);
}

void CalvixGameplayBoardView::OnBlockUpdated(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block))
        view->UpdateBlockItem(_blocks->Get(block)->ToItemData());
}

void CalvixGameplayBoardView::OnBlockPlayStateChanged(CalvixBlockHandle block) {
    if (auto* view = ViewOf(block)) {
        if (_blocks->Get(block)->IsActivated)
            view->ReleaseBlock();
        else
            view->StopBlock();
    }
}

void CalvixGameplayBoardView::OnBlockDespawned(CalvixBlockHandle block) {
    auto* view = ViewOf(block);
    if (!view)
        return;
    view->DestroyBlock();
    view->Handle = {};
    _views[block.Slot].Reset();
    _pool->Despawn(view->GetGameObject());
}

void CalvixGameplayBoardView::LateUpdate() {
    if (!_blocks)
        return;
    for (const auto& handle : _views) {
        CalvixGameplayBlockController* view = handle.Get();
        if (!view || view->IsMergeRunning())
            continue;
        if (const CalvixBlockState* state = _blocks->Get(view->Handle))
            view->GetTransform().SetPosition(state->Position);
    }
}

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

bool CalvixGameplayBoardView::StartHintFlash(const CalvixHintData& hint, std::function<void()> onComplete) {
    std::vector<CalvixGameplayBlockController*> views;
    for (CalvixBlockHandle block : hint.MatchBlockItemsList)
        if (auto* view = ViewOf(block))
            views.push_back(view);
    if (views.empty() || !ViewOf(hint.MatchBlockItemsList.front()))
        return false;
    StopHintFlash();

    CalvixGameplayBlockController* first = views.front();
    const Vector3 rest = first->InitialScale;
    const Color32 base = first->BlockColor;
    const Color32 bright = HintFlashColor(base);
    engine::Sequence flash = _tweens->CreateSequence();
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
            passSequence.Insert(0.0, scale).Insert(0.0, colour);
        }
        flash.Append(passSequence);
    }
    flash.OnComplete([this, onComplete] {
        _showHintSequence = {};
        if (onComplete)
            onComplete();
    });
    _showHintSequence = flash;
    return true;
}

void CalvixGameplayBoardView::StopHintFlash() {
    engine::Sequence running = _showHintSequence;
    running.Kill(true);
    _showHintSequence = {};
}
} // namespace Assets::VornGames::Game::Scripts
