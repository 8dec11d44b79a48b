/*
 * Builds and plays the hammer and magnet tools and the swap markers. BuildPowerUpAnimations
 * assembles the tools from plain sprites and hands the board two callbacks; a call through them
 * starts timed clips whose named events ("Hit", "Smash", "Shake", "Merge_Start", "End") drive the
 * tweens, sounds and the board's own callbacks. Each tool resets itself before a new run, and that
 * reset also clears the stored callbacks, so they are assigned after it. Blocks are passed to the
 * magnet as handles and looked up again at each stage, because a view may be gone by then. The
 * swap feedback stands apart and uses no clips.
 */
#include "board/CalvixPowerUpAnimations.h"

#include "board/CalvixGameplayBlockController.h"
#include "board/CalvixGameplayBoardView.h"
#include "board/CalvixGameplayQuintaraController.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/Renderer2D.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/Look.h"

#include <cmath>

namespace Assets::VornGames::Game::Scripts {
namespace {
namespace Ui = ::Assets::Scripts::Ui;
using engine::Color;

// The tools draw over the blocks and the magnet's dark sprite.
constexpr int ToolSortingOrder = 60;
// Sits under the parts built here, which use orders 58 (swap markers) to 62 (hammer band), so the
// mask never covers a tool.
constexpr int MagnetMaskSortingOrder = 40;
constexpr float ToolRestScale = 1.0f;
// The burst divides the circle by the number of shards built, so changing this keeps the spread
// even.
constexpr int ShardCount = 6;
constexpr float MagnetMaskAlpha = 0.823f;

// Position and angle are local to the parent, with the angle in degrees about z. Size is set on
// the renderer and the transform's scale is left alone, so a later scale tween multiplies the size
// given here.
engine::SpriteRenderer& Part(engine::GameObject& parent, const char* name, const engine::Sprite& sprite,
                             engine::Vector2 size, Color color, Vector3 position, float angle = 0.0f,
                             int order = ToolSortingOrder) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    auto& sprite2d = object.AddComponent<engine::SpriteRenderer>();
    sprite2d.SetSprite(sprite);
    sprite2d.Size = size;
    sprite2d.SetColor(color);
    sprite2d.SetSortingOrder(order);
    return sprite2d;
}

// Moves in world space, unlike the turn and scale helpers below, which work on local values. The
// getter and setter hold a bare pointer, so a caller has to link the tween, or the sequence it
// goes into, to something that does not outlive the transform's use.
engine::Tween MoveTo(engine::TweenManager& tweens, engine::Transform* t, Vector3 to, float duration) {
    return tweens.To<Vector3>([t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, to,
                              duration);
}
// Sets x and y of the local angles to 0 along with the turn about z.
engine::Tween TurnTo(engine::TweenManager& tweens, engine::Transform* t, float angle, float duration) {
    return tweens.To<Vector3>([t] { return t->LocalEulerAngles(); },
                              [t](Vector3 e) { t->SetLocalEulerAngles(e); }, {0.0f, 0.0f, angle}, duration);
}
engine::Tween ScaleTo(engine::TweenManager& tweens, engine::Transform* t, float scale, float duration) {
    return tweens.To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                              Vector3::One() * scale, duration);
}
// Reads the colour again at each step and replaces only alpha, so a tint set while the fade runs
// is kept.
engine::Tween FadeTo(engine::TweenManager& tweens, engine::SpriteRenderer* s, float alpha, float duration) {
    return tweens.To<float>([s] { return s->GetColor().a; },
                            [s](float a) { s->SetColor(s->GetColor().WithAlpha(a)); }, alpha, duration);
}

// The object starts inactive and stays so until a tool is used; both IsShown methods rely on that
// active flag.
engine::SkeletonAnimation& Skeleton(engine::GameObject& object, engine::SkeletonAnimation::Clip clip) {
    auto& skeleton = object.AddComponent<engine::SkeletonAnimation>();
    skeleton.AddClip(std::move(clip));
    object.SetActive(false);
    return skeleton;
}

// Accepts null, since the audio sources are optional.
void Stop(engine::AudioSource* source) {
    if (source)
        source->Stop();
}
} // namespace

// ---- Hammer ------------------------------------------------------------------------------------------

void CalvixHammerSpineAnimationController::Setup(engine::TweenManager& tweens, Action unlockInput) {
    // Both skeletons must be assigned before this call, because it subscribes to their events at
    // once. The tween manager is kept by address and has to outlive this component.
    _tweens = &tweens;
    _unlockInput = std::move(unlockInput);
    _hammerEvents =
        hammerSkeletonAnimation->OnEvent.Subscribe([this](const engine::SkeletonAnimation::TrackEntry&,
                                                          const std::string& name) { OnHammerEvent(name); });
    _tileEvents = hammerTileSkeletonAnimation->OnEvent.Subscribe(
        [this](const engine::SkeletonAnimation::TrackEntry&, const std::string& name) { OnTileEvent(name); });
}

// The handlers capture this, so the subscriptions are given up before the component goes away.
void CalvixHammerSpineAnimationController::OnDestroy() {
    _hammerEvents.Reset();
    _tileEvents.Reset();
}

// Returns the hammer to rest, whatever stage an earlier swing had reached: tracks, tweens,
// position, angle and the visibility of shards and ring. It leaves the objects' active flags as
// they are.
void CalvixHammerSpineAnimationController::ResetHammerAnimation() {
    for (engine::SkeletonAnimation* skeleton : {hammerSkeletonAnimation, hammerTileSkeletonAnimation}) {
        skeleton->ClearTracks();
        skeleton->SetToSetupPose();
    }
    // The tweens are killed before the transforms are put back, otherwise a running one would
    // write over the restored values.
    _moveTween.Kill();
    _swingSequence.Kill();
    _shardsSequence.Kill();
    hammerSkeletonAnimation->GetTransform().SetPosition(originalPosition);
    _hammerSwing->SetLocalEulerAngles({});
    for (engine::SpriteRenderer* shard : _tileShards) {
        shard->GetTransform().SetLocalPosition({});
        shard->SetColor(shard->GetColor().WithAlpha(0.0f));
    }
    _tileShockRing->SetColor(_tileShockRing->GetColor().WithAlpha(0.0f));
    // Drops the previous swing's callback, which is why HitHammerToPosition stores the new one
    // only after calling this.
    OnHammerHit = nullptr;
}

// Starts a swing and returns at once. The hit callback runs later, at the clip's "Hit" event, and
// input is unlocked only when the hammer has flown back after "End".
void CalvixHammerSpineAnimationController::HitHammerToPosition(const CalvixGameplayBlockController& block,
                                                               Action hammerHit) {
    ResetHammerAnimation();
    // The shards take the block's colour now but stay transparent; OnTileEvent makes them visible
    // at "Smash".
    const Color tile = block.BlockColor.ToColor().WithAlpha(0.0f);
    for (engine::SpriteRenderer* shard : _tileShards)
        shard->SetColor(tile);
    // Copied by value, so the flight and the burst keep their place even if the block moves or
    // disappears after this.
    const Vector3 target = block.GetTransform().Position();
    hammerTileSkeletonAnimation->GetTransform().SetPosition(target);
    hammerSkeletonAnimation->GetGameObject().SetActive(true);
    hammerTileSkeletonAnimation->GetGameObject().SetActive(true);
    hammerSkeletonAnimation->SetAnimation(0, _hammerSkeletonAnimationName, false);
    hammerTileSkeletonAnimation->SetAnimation(0, _hammerTileSkeletonAnimationName, false);
    OnHammerHit = std::move(hammerHit);
    Stop(_audioSource1);
    Stop(_audioSource2);
    // The flight sound uses the first source, which OnHammerEvent stops at "Hit" before playing
    // the impact on the same source.
    if (_audioSource1 && _pathAudioClip) {
        _audioSource1->Clip = _pathAudioClip;
        _audioSource1->PlayDelayed(pathSoundDelay);
    }

    // Ties the tweens to this object's life, because their setters hold bare pointers into its
    // children.
    const auto link = GetGameObject().LifeToken();
    _moveTween = MoveTo(*_tweens, &hammerSkeletonAnimation->GetTransform(), target, moveDuration)
                     .SetEase(moveEase)
                     .SetLink(link);
    // Raised while it flies in, brought down to land on the block as its clip says "Hit".
    _swingSequence = _tweens->CreateSequence().SetLink(link);
    // Timed to the clip: 0.3 s raising to -50 degrees, 0.1 s held and 0.1 s down add up to 0.5 s,
    // the moment BuildPowerUpAnimations gives "Hit" and "Smash". Changing one of these times means
    // changing the other.
    _swingSequence.Append(TurnTo(*_tweens, _hammerSwing, -50.0f, 0.3f))
        .AppendInterval(0.1)
        .Append(TurnTo(*_tweens, _hammerSwing, 0.0f, 0.1f).SetEase(engine::Ease::InQuad));
}

void CalvixHammerSpineAnimationController::OnHammerEvent(const std::string& name) {
    if (name == "Hit") {
        // Cuts off the flight sound, including one still waiting on its delay, so that only the
        // impact is heard.
        Stop(_audioSource1);
        Stop(_audioSource2);
        if (_audioSource1 && _hammerHitAudioClip)
            _audioSource1->PlayOneShot(_hammerHitAudioClip);
        if (_audioSource2 && _tileBreakAudioClip)
            _audioSource2->PlayOneShot(_tileBreakAudioClip);
        // The board's work happens here, in the middle of the animation, while the hammer is still
        // shown and input has not yet been unlocked by this class.
        if (OnHammerHit)
            OnHammerHit();
    } else if (name == "End") {
        // Reuses the field that held the flight towards the block, so a reset during the way back
        // kills this tween too.
        _moveTween =
            MoveTo(*_tweens, &hammerSkeletonAnimation->GetTransform(), originalPosition, disappearDuration)
                .SetEase(disappearEase)
                .SetLink(GetGameObject().LifeToken())
                .OnComplete([this] {
                    // Both objects are hidden before input is unlocked, so IsShown already returns
                    // false when the unlock callback runs.
                    hammerSkeletonAnimation->GetGameObject().SetActive(false);
                    hammerTileSkeletonAnimation->GetGameObject().SetActive(false);
                    if (_unlockInput)
                        _unlockInput();
                });
    }
}

void CalvixHammerSpineAnimationController::OnTileEvent(const std::string& name) {
    if (name != "Smash")
        return;
    // The tile breaks into shards that fly apart and fade, with a ring of light from where it stood.
    _shardsSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    // Each shard starts at the local origin, where ResetHammerAnimation put it, and all their
    // tweens share one sequence so that a single Kill stops the burst.
    for (int i = 0; i < static_cast<int>(_tileShards.size()); ++i) {
        engine::SpriteRenderer* shard = _tileShards[i];
        engine::Transform* t = &shard->GetTransform();
        // Spreads the shards evenly over a full circle, with an offset so that none flies exactly
        // along the x axis. With six shards, the first goes at 2π × 0.3 / 6, about 0.314 radians
        // or 18 degrees, and the next at 78 degrees.
        const float angle =
            6.2831853f * (static_cast<float>(i) + 0.3f) / static_cast<float>(_tileShards.size());
        shard->SetColor(shard->GetColor().WithAlpha(1.0f));
        // A point 1.5 units from the centre in that direction, in the tile's local space.
        const Vector3 to{std::cos(angle) * 1.5f, std::sin(angle) * 1.5f, 0.0f};
        _shardsSequence.Insert(0.0, _tweens
                                        ->To<Vector3>([t] { return t->LocalPosition(); },
                                                      [t](Vector3 p) { t->SetLocalPosition(p); }, to, 0.4)
                                        .SetEase(engine::Ease::OutQuad));
        // Neighbouring shards spin opposite ways: even indices turn to -200 degrees, odd ones to
        // 200.
        _shardsSequence.Insert(0.0, TurnTo(*_tweens, t, 200.0f * (i % 2 ? 1.0f : -1.0f), 0.4f));
        // The fade waits 0.15 s and lasts 0.25 s, so it ends together with the 0.4 s flight.
        _shardsSequence.Insert(0.15, FadeTo(*_tweens, shard, 0.0f, 0.25f));
    }
    engine::Transform* ring = &_tileShockRing->GetTransform();
    // The ring has a built size of 1.2, so growing from scale 0.6 to 2.6 takes it from 0.72 to
    // 3.12 units across while it fades.
    ring->SetLocalScale(Vector3::One() * 0.6f);
    _tileShockRing->SetColor(_tileShockRing->GetColor().WithAlpha(1.0f));
    _shardsSequence.Insert(0.0, ScaleTo(*_tweens, ring, 2.6f, 0.35f));
    _shardsSequence.Insert(0.0, FadeTo(*_tweens, _tileShockRing, 0.0f, 0.35f));
}

// True from the start of a swing until the flight back completes, not just while the clip plays.
bool CalvixHammerSpineAnimationController::IsShown() const {
    return hammerSkeletonAnimation->GetGameObject().ActiveSelf();
}

// ---- Magnet ------------------------------------------------------------------------------------------

void CalvixMagnetAnimationController::Setup(engine::TweenManager& tweens, CalvixGameplayBoardView& views,
                                            const CalvixGameplayQuintaraController& board) {
    // As with the hammer, the skeletons must be assigned first. The views and the board are kept
    // by address and must outlive this component; the board is only asked for the last merged
    // block.
    _tweens = &tweens;
    _views = &views;
    _board = &board;
    _magnetEvents =
        magnetSkeletonAnimation->OnEvent.Subscribe([this](const engine::SkeletonAnimation::TrackEntry&,
                                                          const std::string& name) { OnMagnetEvent(name); });
    _tileComplete = tileSkeletonAnimation->OnComplete.Subscribe(
        [this](const engine::SkeletonAnimation::TrackEntry& entry) { OnTileComplete(entry); });
}

// The wobble and grow sequences are linked to the blocks' lives rather than to this object's, so
// they have to be stopped here explicitly.
void CalvixMagnetAnimationController::OnDestroy() {
    StopSequences();
    _magnetEvents.Reset();
    _tileComplete.Reset();
}

// Delays an action through the tween manager, linked to the current pull's token rather than to
// this object. The token is created by ResetMagnetAnimation, so a reset has to come before the
// first use.
void CalvixMagnetAnimationController::InvokeActionAfterGivenTime(float seconds, Action action) {
    _tweens->CreateSequence().SetLink(_pullToken).InsertCallback(seconds, std::move(action));
}

// Ends whatever is left of an earlier pull. MagnetPull calls it before scheduling anything, since
// everything scheduled afterwards is linked to the new token.
void CalvixMagnetAnimationController::ResetMagnetAnimation() {
    _blocksToPull = {};
    for (engine::SkeletonAnimation* skeleton : {magnetSkeletonAnimation, tileSkeletonAnimation}) {
        skeleton->ClearTracks();
        skeleton->SetToSetupPose();
    }
    // Cleared before the sequences are stopped, so that a completion raised there cannot call back
    // into the previous pull's owner.
    OnMagnetPull = nullptr;
    OnAnimationComplete = nullptr;
    StopSequences();
    // A fresh token gives up this class's hold on the old one, to which the earlier pull's delayed
    // actions and ring pulse were linked.
    _pullToken = std::make_shared<int>(0);
}

void CalvixMagnetAnimationController::StopSequences() {
    // Moved out first: a completion may reach back here.
    std::vector<engine::Sequence> sequences = std::move(_blockSequences);
    // A moved-from vector has no promised contents, so it is emptied explicitly. A nested call
    // then finds nothing to stop, and no sequence is killed twice.
    _blockSequences.clear();
    for (engine::Sequence& sequence : sequences)
        sequence.Kill(true);
}

// Counts only live entries, because finished sequences stay in the list until StopSequences. The
// magnet's own descent is in that list as well as the blocks' wobble and growth; the ring's pulse
// is not.
std::size_t CalvixMagnetAnimationController::RunningBlockSequenceCount() const {
    std::size_t count = 0;
    for (const engine::Sequence& sequence : _blockSequences)
        count += sequence.IsAlive() ? 1 : 0;
    return count;
}

// Runs a pull in stages. After a 0.1 s wait the clip starts, and its events then come at 0.4 s
// ("Shake"), 1.0 s ("Merge_Start", which calls onMagnetPull) and 1.4 s ("End") from this call. The
// tile's clip ends at 1.7 s and calls onAnimationComplete.
void CalvixMagnetAnimationController::MagnetPull(CalvixBlockHandle mainBlock,
                                                 const CalvixBlockList& blocksToPull, Action onMagnetPull,
                                                 Action onAnimationComplete) {
    if (audioSource && audioClip) {
        audioSource->Stop();
        audioSource->Clip = audioClip;
        audioSource->PlayDelayed(audioDelayAmount);
    }
    // Parked far to the side while active, so IsShown is true from this call on although the
    // magnet is placed over the block only 0.1 s later.
    magnetSkeletonAnimation->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    magnetSkeletonAnimation->GetGameObject().SetActive(true);
    ResetMagnetAnimation();
    // The block list is copied, as the caller's reference may not last until the delayed call. The
    // callbacks are moved into the closure and from there into the members, which is why it is
    // mutable.
    InvokeActionAfterGivenTime(0.1f, [this, mainBlock, blocksToPull, onMagnetPull = std::move(onMagnetPull),
                                      onAnimationComplete = std::move(onAnimationComplete)]() mutable {
        const CalvixGameplayBlockController* main = _views->ViewOf(mainBlock);
        // If the main block has no view by now, the animation plays at the world origin instead of
        // being dropped, so the board's callbacks still come.
        const Vector3 at = main ? main->GetTransform().Position() : Vector3{};
        for (engine::SkeletonAnimation* skeleton : {magnetSkeletonAnimation, tileSkeletonAnimation}) {
            skeleton->GetTransform().SetPosition(at);
            skeleton->GetGameObject().SetActive(true);
        }
        magnetSkeletonAnimation->SetAnimation(0, _magnetSkeletonAnimationName, false);
        // This clip carries no visible motion; its completion serves as the timer for
        // OnTileComplete. Both skeletons play the same name, so both must have a clip called that.
        tileSkeletonAnimation->SetAnimation(0, _magnetSkeletonAnimationName, true);
        OnMagnetPull = std::move(onMagnetPull);
        OnAnimationComplete = std::move(onAnimationComplete);
        _blocksToPull = blocksToPull;
        _mainBlock = mainBlock;
        for (CalvixBlockHandle block : _blocksToPull)
            if (CalvixGameplayBlockController* view = _views->ViewOf(block))
                view->MakeMagnetPullable();

        // The magnet comes down over the block; the ring under it pulses.
        engine::Transform* body = &magnetSkeletonAnimation->GetTransform().GetChild(0);
        // Starts 3.5 units above the block and settles at 1.5 after 0.3 s, which is when the clip
        // raises "Shake". Child 0 is the Body object built under the magnet.
        body->SetLocalPosition({0.0f, 3.5f, 0.0f});
        _blockSequences.push_back(
            _tweens->CreateSequence()
                .SetLink(GetGameObject().LifeToken())
                .Append(_tweens
                            ->To<Vector3>([body] { return body->LocalPosition(); },
                                          [body](Vector3 p) { body->SetLocalPosition(p); },
                                          {0.0f, 1.5f, 0.0f}, 0.3)
                            .SetEase(engine::Ease::OutBack)));
        engine::Transform* ring = &tileSkeletonAnimation->GetTransform().GetChild(0);
        auto* ringSprite = ring->GetGameObject().GetComponent<engine::SpriteRenderer>();
        ring->SetLocalScale(Vector3::One() * 0.8f);
        ringSprite->SetColor(ringSprite->GetColor().WithAlpha(1.0f));
        // Linked to the pull's token and kept out of _blockSequences, so StopSequences after
        // "Merge_Start" does not end the pulse.
        engine::Sequence pulse = _tweens->CreateSequence().SetLink(_pullToken);
        pulse.Insert(0.0, ScaleTo(*_tweens, ring, 1.8f, 0.4f))
            .Insert(0.0, FadeTo(*_tweens, ringSprite, 0.0f, 0.4f));
        pulse.SetLoops(-1);
    });
}

void CalvixMagnetAnimationController::OnMagnetEvent(const std::string& name) {
    if (name == "Merge_Start") {
        if (OnMagnetPull)
            OnMagnetPull();
        // The blocks keep shaking for animationStopDelay after the merge begins, then their
        // sequences are stopped. The delay belongs to this pull's token.
        InvokeActionAfterGivenTime(animationStopDelay, [this] { StopSequences(); });
    } else if (name == "Shake") {
        engine::SpriteRenderer* mask = spriteMask;
        mask->GetGameObject().SetActive(true);
        // Starts the mask fully transparent, so it fades in from nothing whatever alpha it was
        // left with.
        mask->SetColor(mask->GetColor().WithAlpha(0.0f));
        _maskTween = FadeTo(*_tweens, mask, MagnetMaskAlpha, spriteMaskFadeInDuration)
                         .SetLink(GetGameObject().LifeToken());
        for (CalvixBlockHandle block : _blocksToPull) {
            CalvixGameplayBlockController* view = _views->ViewOf(block);
            if (!view)
                continue;
            if (CalvixGameplayBlockController* main = _views->ViewOf(_mainBlock))
                main->ResetSortingLayers();
            engine::Transform* t = &view->GetTransform();
            // These sequences write to the block's transform, so they are linked to that block's
            // life; a block removed by the merge takes its own wobble with it.
            const auto link = view->GetGameObject().LifeToken();
            engine::Sequence wobble = _tweens->CreateSequence().SetLink(link);
            // One pass goes to +amount, back to 0 and on to -amount. The yoyo loop then runs it
            // backwards, so the angle never jumps between passes.
            wobble
                .Append(TurnTo(*_tweens, t, blockRotateAmount, blockRotateDuration).SetEase(blockRotateEase))
                .Append(TurnTo(*_tweens, t, 0.0f, blockRotateDuration).SetEase(blockRotateEase))
                .Append(TurnTo(*_tweens, t, -blockRotateAmount, blockRotateDuration).SetEase(blockRotateEase))
                .SetLoops(-1, engine::LoopType::Yoyo);
            // Separate from the wobble because it runs once, while the wobble loops without end.
            engine::Sequence grow = _tweens->CreateSequence().SetLink(link);
            grow.Append(ScaleTo(*_tweens, t, blockScaleAmount, blockScaleDuration).SetEase(blockScaleEase));
            _blockSequences.push_back(wobble);
            _blockSequences.push_back(grow);
        }
    } else if (name == "End") {
        magnetSkeletonAnimation->GetGameObject().SetActive(false);
        engine::SpriteRenderer* mask = spriteMask;
        mask->GetGameObject().SetActive(false);
        _maskTween =
            FadeTo(*_tweens, mask, 0.0f, 0.2f).SetLink(GetGameObject().LifeToken()).OnComplete([mask] {
                mask->GetGameObject().SetActive(false);
                mask->SetColor(mask->GetColor().WithAlpha(1.0f));
            });
    }
}

// Ends the pull from the board's side. It hangs on the tile's clip because the magnet itself is
// already hidden at "End", 0.3 s earlier.
void CalvixMagnetAnimationController::OnTileComplete(const engine::SkeletonAnimation::TrackEntry& entry) {
    if (entry.animation != _magnetSkeletonAnimationName)
        return;
    if (OnAnimationComplete)
        OnAnimationComplete();
    tileSkeletonAnimation->GetGameObject().SetActive(false);
    // Looked up after the callback, so it is the block the board names once its completion work is
    // done. It may have no view, in which case nothing is reset.
    if (CalvixGameplayBlockController* last = _views->ViewOf(_board->LastMergedBlockController())) {
        last->ResetSortingLayers();
        last->ResetTutorialMask();
    }
}

// Turns false at "End", before onAnimationComplete runs, so it does not tell whether the whole
// pull is over.
bool CalvixMagnetAnimationController::IsShown() const {
    return magnetSkeletonAnimation->GetGameObject().ActiveSelf();
}

// ---- The board's way to them -------------------------------------------------------------------------

void CalvixSpineAnimationController::HitHammerToPosition(const CalvixGameplayBlockController& block,
                                                         std::function<void()> hammerHit) {
    _calvixHammerSpineAnimationController->HitHammerToPosition(block, std::move(hammerHit));
}

void CalvixSpineAnimationController::MagnetPull(CalvixBlockHandle mainBlock,
                                                const CalvixBlockList& blocksToPull,
                                                std::function<void()> onMagnetPull,
                                                std::function<void()> onAnimationComplete) {
    calvixMagnetAnimationController->MagnetPull(mainBlock, blocksToPull, std::move(onMagnetPull),
                                                std::move(onAnimationComplete));
}

CalvixSpineAnimationController& BuildPowerUpAnimations(engine::GameObject& root,
                                                       CalvixGameplayBoardView& views,
                                                       CalvixGameplayQuintaraController& board,
                                                       engine::TweenManager& tweens,
                                                       std::function<void()> unlockInput) {
    engine::GameObject& object = engine::GameObject::Create("PowerUpAnimations", &root);
    Assets::Scripts::Ui::AllowOverlap(object, "the power-ups play over the blocks they work on");
    auto& spine = object.AddComponent<CalvixSpineAnimationController>();

    // The hammer: a wooden handle turning about its grip, a steel head with a gold band.
    engine::GameObject& hammerObject = engine::GameObject::Create("Hammer", &object);
    // "Hit" at 0.5 s has to agree with the swing tweens in HitHammerToPosition and with "Smash" on
    // the tile's clip below.
    auto& hammerSkeleton = Skeleton(hammerObject, {"Hammer", 0.9f, {{0.5f, "Hit"}, {0.75f, "End"}}});
    engine::GameObject& swing = engine::GameObject::Create("Swing", &hammerObject);
    // The pivot is at the grip. The head sits at (-1.3, 1.3) from it, so at angle 0 the two
    // offsets cancel and the head lies exactly on the hammer object's origin, which is what gets
    // moved onto the block.
    swing.GetTransform().SetLocalPosition({1.3f, -1.3f, 0.0f});
    // Turned by 45 degrees, the upright handle runs along the diagonal from the grip to the head,
    // with its centre nearly halfway.
    Part(swing, "Handle", engine::Sprite::RoundedRect("hammer-handle", 0.5f), {0.32f, 1.9f},
         Color::FromBytes(139, 90, 43), {-0.62f, 0.62f, 0.0f}, 45.0f);
    Part(swing, "Head", engine::Sprite::RoundedRect("hammer-head", 0.2f), {1.5f, 0.78f},
         Color::FromBytes(154, 163, 181), {-1.3f, 1.3f, 0.0f}, 45.0f, ToolSortingOrder + 1);
    Part(swing, "Band", engine::Sprite::Box("hammer-band"), {0.22f, 0.8f}, Ui::Palette::Gold,
         {-1.3f, 1.3f, 0.0f}, 45.0f, ToolSortingOrder + 2);

    engine::GameObject& tileObject = engine::GameObject::Create("HammerTile", &object);
    auto& tileSkeleton = Skeleton(tileObject, {"Smash_Screen_shake", 0.9f, {{0.5f, "Smash"}}});
    auto& hammer = object.AddComponent<CalvixHammerSpineAnimationController>();
    hammer.hammerSkeletonAnimation = &hammerSkeleton;
    hammer.hammerTileSkeletonAnimation = &tileSkeleton;
    hammer._hammerSwing = &swing.GetTransform();
    // Built white and transparent; each swing gives them the colour of the block it hits.
    for (int i = 0; i < ShardCount; ++i)
        hammer._tileShards.push_back(&Part(tileObject, "Shard",
                                           engine::Sprite::RoundedRect("hammer-shard", 0.15f), {0.42f, 0.36f},
                                           Color::White().WithAlpha(0.0f), {}));
    hammer._tileShockRing =
        &Part(tileObject, "Ring", engine::Sprite::Icon("hammer-ring", engine::IconShape::Ring), {1.2f, 1.2f},
              Ui::Palette::Star.WithAlpha(0.0f), {});
    hammer._audioSource1 = &hammerObject.AddComponent<engine::AudioSource>();
    hammer._audioSource2 = &tileObject.AddComponent<engine::AudioSource>();
    hammer._pathAudioClip =
        engine::AudioClip::Tone("hammer-swing", 300.0f, 0.25f, engine::Waveform::Sine, 0.3f, 700.0f);
    hammer._hammerHitAudioClip =
        engine::AudioClip::Tone("hammer-hit", 120.0f, 0.18f, engine::Waveform::Square, 0.5f, 60.0f);
    hammer._tileBreakAudioClip = engine::AudioClip::Noise("tile-break", 0.3f, 0.35f, 7);
    // Called after the skeletons are assigned, since it subscribes to them. The unlock callback is
    // copied rather than moved because the board's fallback below needs it too.
    hammer.Setup(tweens, unlockInput);

    // The magnet: a red horseshoe with steel tips, opening down onto the block; a gold ring under it.
    engine::GameObject& magnetObject = engine::GameObject::Create("Magnet", &object);
    // "Shake" comes at 0.3 s, when the magnet's descent ends. "End" comes before the clip's 1.6 s
    // are over, so the magnet is hidden while the tile's clip is still running.
    auto& magnetSkeleton =
        Skeleton(magnetObject, {"Magnet", 1.6f, {{0.3f, "Shake"}, {0.9f, "Merge_Start"}, {1.3f, "End"}}});
    // Must stay the first child of the magnet object: MagnetPull animates child 0. Moving this
    // body leaves the magnet object itself fixed on the block.
    engine::GameObject& body = engine::GameObject::Create("Body", &magnetObject);
    const Color red = Ui::Palette::Danger;
    const Color steel = Color::FromBytes(205, 211, 224);
    Part(body, "Bar", engine::Sprite::RoundedRect("magnet-bar", 0.2f), {1.6f, 0.48f}, red,
         {0.0f, 0.7f, 0.0f});
    Part(body, "LeftArm", engine::Sprite::RoundedRect("magnet-arm", 0.2f), {0.48f, 1.2f}, red,
         {-0.56f, 0.2f, 0.0f});
    Part(body, "RightArm", engine::Sprite::RoundedRect("magnet-arm", 0.2f), {0.48f, 1.2f}, red,
         {0.56f, 0.2f, 0.0f});
    Part(body, "LeftTip", engine::Sprite::Box("magnet-tip"), {0.48f, 0.3f}, steel, {-0.56f, -0.45f, 0.0f},
         0.0f, ToolSortingOrder + 1);
    Part(body, "RightTip", engine::Sprite::Box("magnet-tip"), {0.48f, 0.3f}, steel, {0.56f, -0.45f, 0.0f},
         0.0f, ToolSortingOrder + 1);
    engine::GameObject& magnetTile = engine::GameObject::Create("MagnetTile", &object);
    // Same name and length as the magnet's clip but without events, as only its completion is
    // used.
    auto& magnetTileSkeleton = Skeleton(magnetTile, {"Magnet", 1.6f, {}});
    // Also found by index, as child 0 of the tile, and drawn one order below the magnet so that
    // the magnet's parts cover it.
    Part(magnetTile, "Ring", engine::Sprite::Icon("magnet-ring", engine::IconShape::Ring), {1.4f, 1.4f},
         Ui::Palette::Gold, {}, 0.0f, ToolSortingOrder - 1);
    // Attached to the common object, not to the magnet, so it does not follow the magnet to the
    // block or to its parking place.
    auto& mask = Part(object, "MagnetMask", engine::Sprite::Box("magnet-mask"), {80.0f, 120.0f},
                      Ui::Palette::Overlay.WithAlpha(1.0f), {}, 0.0f, MagnetMaskSortingOrder);
    mask.GetGameObject().SetActive(false);

    auto& magnet = object.AddComponent<CalvixMagnetAnimationController>();
    magnet.magnetSkeletonAnimation = &magnetSkeleton;
    magnet.tileSkeletonAnimation = &magnetTileSkeleton;
    magnet.spriteMask = &mask;
    magnet.audioSource = &magnetObject.AddComponent<engine::AudioSource>();
    magnet.audioClip =
        engine::AudioClip::Tone("magnet-hum", 180.0f, 1.2f, engine::Waveform::Triangle, 0.25f, 420.0f);
    // Needs both skeletons set above, as the hammer's setup does.
    magnet.Setup(tweens, views, board);

    spine._calvixHammerSpineAnimationController = &hammer;
    spine.calvixMagnetAnimationController = &magnet;

    // The board waits for the tools while they are there; without them it acts at once.
    engine::Handle<CalvixSpineAnimationController> handle(spine);
    // A bare pointer held by the board's callback, so the views have to live as long as the board
    // can use the hammer.
    CalvixGameplayBoardView* viewsPtr = &views;
    board.SetPowerUpAnimations(
        [handle, viewsPtr, unlockInput](CalvixBlockHandle block, std::function<void()> onHit) {
            // The handle is resolved on each call, because the board may still hold this callback
            // after the animation component is gone.
            CalvixSpineAnimationController* animations = handle.Get();
            const CalvixGameplayBlockController* view = viewsPtr->ViewOf(block);
            // Without the animations or a view to aim at, the hit takes effect immediately. Input
            // is unlocked after it, in the same order as in the animated case, so the board is not
            // left waiting.
            if (!animations || !view) {
                onHit();
                if (unlockInput)
                    unlockInput();
                return;
            }
            animations->HitHammerToPosition(*view, std::move(onHit));
        },
        [handle](CalvixBlockHandle block, const CalvixBlockList& blocks, std::function<void()> onPull,
                 std::function<void()> onComplete) {
            CalvixSpineAnimationController* animations = handle.Get();
            // Runs both callbacks at once, in the order the animation would have used. No unlock
            // is made here, and the animated pull does not make one either.
            if (!animations) {
                onPull();
                onComplete();
                return;
            }
            animations->MagnetPull(block, blocks, std::move(onPull), std::move(onComplete));
        });
    return spine;
}
// ---- The swap's picks ----------------------------------------------------------------------------

void CalvixSwapPowerUpFeedback::ShowFirstMarker(Vector3 worldPosition) {
    // The marker is optional; without one, showing the first pick does nothing.
    if (_firstBlockSelectAnimator == nullptr)
        return;
    engine::Transform* t = &_firstBlockSelectAnimator->GetTransform();
    t->SetPosition(worldPosition);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    _firstBlockSelectAnimator->SetActive(true);
    // Picking again while a marker pulses would otherwise leave two tweens writing the same scale.
    _pulse.Kill();
    // Without a tween manager the marker still appears, at scale 1 and without pulsing. With one,
    // it swells by 12 percent and back, 0.35 s each way, until HideMarkers or the next pick kills
    // it.
    if (_tweens != nullptr)
        _pulse = _tweens->FromTo<float>(
                            [t](float s) {
                                t->SetLocalScale({s, s, s});
                            },
                            1.0f, 1.12f, 0.35)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(_firstBlockSelectAnimator->LifeToken());
}

// Can be called at any time, including when nothing is shown or a marker was never assigned.
void CalvixSwapPowerUpFeedback::HideMarkers() {
    _pulse.Kill();
    for (engine::GameObject* marker : {_firstBlockSelectAnimator, _secondBlockSelectAnimator})
        if (marker != nullptr)
            marker->SetActive(false);
}

bool CalvixSwapPowerUpFeedback::IsFirstMarkerShown() const {
    return _firstBlockSelectAnimator != nullptr && _firstBlockSelectAnimator->ActiveSelf();
}

void CalvixSwapPowerUpFeedback::PlaySwapSound() {
    // Counted before the check for a source, so the number tells how often the sound was asked
    // for, even where none can play.
    ++_swapSoundCount;
    if (_audioSource == nullptr)
        return;
    // Stops a sound still playing or waiting, so quick swaps restart it instead of overlapping.
    _audioSource->Stop();
    _audioSource->Clip = _AudioClip;
    _audioSource->PlayDelayed(delayTime);
}

CalvixSwapPowerUpFeedback& BuildSwapPowerUpFeedback(engine::GameObject& root, engine::TweenManager& tweens) {
    engine::GameObject& object = engine::GameObject::Create("SwapPowerUpFeedback", &root);
    Assets::Scripts::Ui::AllowOverlap(object, "the swap's markers ring the picked blocks");
    auto& feedback = object.AddComponent<CalvixSwapPowerUpFeedback>();
    // Goes through the addresses of the two fields, so the same code builds both markers and
    // stores each in its own place.
    for (engine::GameObject** marker :
         {&feedback._firstBlockSelectAnimator, &feedback._secondBlockSelectAnimator}) {
        auto& ring =
            Part(object, "BlockSelectMarker", engine::Sprite::Icon("swap-marker", engine::IconShape::Ring),
                 {1.3f, 1.3f}, Ui::Palette::Gold, {}, 0.0f, ToolSortingOrder - 2);
        *marker = &ring.GetGameObject();
        // Hidden until a block is picked; ShowFirstMarker places the first one and activates it.
        ring.GetGameObject().SetActive(false);
    }
    feedback._audioSource = &object.AddComponent<engine::AudioSource>();
    feedback._AudioClip =
        engine::AudioClip::Tone("swap-whoosh", 420.0f, 0.3f, engine::Waveform::Triangle, 0.3f, 840.0f);
    feedback.Setup(tweens);
    return feedback;
}

} // namespace Assets::VornGames::Game::Scripts
