/*
 * Builds the picture of one gameplay block and runs its looks and animations. A template makes the
 * object tree and wires raw pointers to its parts. PrepareBlock then resets a pooled block and
 * copies in its record, and ReleaseBlock and StopBlock switch its collider. Position tweens move
 * the root, while scaling, turning and shifting mostly act on the content child, so the two can
 * run together. Most long animations keep their sequence in a member slot, which is cleared at the
 * end and lets a matching Stop method reach them. A tween manager has to be set before anything
 * animates.
 */
#include "board/CalvixGameplayBlockController.h"

#include "board/NumberUtils.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/utils/CommonUtil.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/Physics2D.h"
#include "engine/world/Renderer2D.h"

#include <stdexcept>
#include <utility>

namespace Assets::VornGames::Game::Scripts {
namespace {
using engine::Color;

// Draw order within one sorting layer, low to high: line, glow and outline, block, crown, number.
// The objective icon takes TextOrder + 1, so it lands at 11, over the number.
constexpr int LineOrder = 3;
constexpr int GlowOrder = 4;
constexpr int OutlineOrder = 4;
constexpr int BlockOrder = 5;
constexpr int CrownOrder = 7;
constexpr int TextOrder = 10;

Color WithAlpha(Color32 c, float alpha) {
    return c.ToColor().WithAlpha(alpha);
}

// Gives the part a child object of its own, so it can be switched on and off or moved without
// touching its siblings.
template <class T> T& Part(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent).AddComponent<T>();
}
} // namespace

// The returned template holds a builder that runs on a bare root. Sizes are fractions of cellSize,
// so one builder serves any board scale.
engine::Template CalvixGameplayBlockController::MakeTemplate(const std::string& name, float cellSize,
                                                             bool insideBoardMask) {
    // The settings are captured by value because the builder can run after this call has returned.
    return engine::Template(name, [cellSize, insideBoardMask](engine::GameObject& root) {
        auto& collider = root.AddComponent<engine::BoxCollider2D>();
        collider.Size = {cellSize, cellSize};
        // Sits on the bottom edge of the cell. StartBounceSequence hangs the content on it, so
        // that a vertical scale squashes the block towards its base and not its centre.
        engine::GameObject& pivot = engine::GameObject::Create("BottomPivot", &root);
        pivot.GetTransform().SetLocalPosition({0.0f, -cellSize / 2, 0.0f});
        // Parent of everything visible. Switching it off hides the block while the root, with its
        // collider and this component, stays active.
        engine::GameObject& content = engine::GameObject::Create("Content", &root);

        auto& line = Part<engine::LineRenderer>(content, "Line");
        line.StartWidth = line.EndWidth = 0.18f * cellSize;
        auto& glow = Part<engine::SpriteRenderer>(content, "Glow");
        glow.SetSprite(engine::Sprite::RoundedRect("block-glow", 0.3f));
        // For a cell of size 1 the glow is 1.22 wide and so sticks out 0.11 on each side; the
        // outline, at 1.06, sticks out 0.03.
        glow.Size = {1.22f * cellSize, 1.22f * cellSize};
        auto& outline = Part<engine::SpriteRenderer>(content, "Outline");
        outline.SetSprite(engine::Sprite::RoundedRect("block-outline", 0.22f));
        outline.Size = {1.06f * cellSize, 1.06f * cellSize};
        auto& block = Part<engine::SpriteRenderer>(content, "BlockSprite");
        block.SetSprite(engine::Sprite::RoundedRect("block", 0.2f));
        block.Size = {cellSize, cellSize};
        auto& saturation = Part<engine::SpriteRenderer>(content, "Saturation");
        saturation.SetSprite(engine::Sprite::RoundedRect("block-saturation", 0.2f));
        saturation.Size = {cellSize, cellSize};
        // White at zero alpha: the overlay lies on the block unseen until StartColorWaveFlash
        // raises its alpha.
        saturation.Tint = Color::White().WithAlpha(0.0f);
        // The holder sits on the middle of the top edge and carries the crown's on/off state,
        // separate from the crown sprite's colour, which the merge fades.
        engine::GameObject& crownHolder = engine::GameObject::Create("CrownHolder", &content);
        crownHolder.GetTransform().SetLocalPosition({0.0f, 0.5f * cellSize, 0.0f});
        auto& crown = Part<engine::SpriteRenderer>(crownHolder, "Crown");
        crown.SetSprite(engine::Sprite::Icon("crown", engine::IconShape::Star));
        crown.Size = {0.4f * cellSize, 0.4f * cellSize};
        auto& number = Part<engine::TextRenderer>(content, "Number");
        number.BoxSize = {0.9f * cellSize, 0.9f * cellSize};
        number.FontSize = 0.42f * cellSize;
        number.AutoSize = true;
        engine::GameObject& mask = engine::GameObject::Create("Mask", &content);
        // The light the tutorial shows around a block it lifts out of its dark veil.
        auto& halo = mask.AddComponent<engine::SpriteRenderer>();
        halo.SetSprite(engine::Sprite::RoundedRect("block-tutorial-mask", 0.25f));
        halo.Size = {cellSize, cellSize};
        halo.SetColor(Color::White().WithAlpha(0.16f));
        halo.SetSortingLayerName("Tutorial");
        halo.SetSortingOrder(0);
        auto& objective = Part<engine::SpriteRenderer>(content, "Objective");
        objective.Size = {cellSize, cellSize};
        objective.SetSortingOrder(TextOrder + 1);
        objective.GetGameObject().SetActive(false);
        // Clips the block's parts to the board's mask. The line and the tutorial halo are left out
        // and keep their default mask interaction.
        if (insideBoardMask) {
            for (engine::SpriteRenderer* part : {&glow, &outline, &block, &saturation, &crown, &objective})
                part->MaskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
            number.MaskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        }

        // Added last, once every part exists. The pointers don't own anything: the parts are
        // children of the same root and live as long as it does.
        auto& view = root.AddComponent<CalvixGameplayBlockController>();
        view._collider = &collider;
        view._bottomPivot = &pivot.GetTransform();
        view._content = &content.GetTransform();
        view._crownHolder = &crownHolder;
        view._blockSprite = &block;
        view._crownSprite = &crown;
        view._outlineSprite = &outline;
        view._glowSprite = &glow;
        view._saturationSprite = &saturation;
        view._numberText = &number;
        view._lineRenderer = &line;
        view._maskObject = &mask;
        view._objectiveSprite = &objective;
    });
}

// Every animation gets its manager here, so starting one before the manager is set throws.
// PrepareBlock gets by without it, since ActivateMask(false) returns before asking for tweens.
engine::TweenManager& CalvixGameplayBlockController::Tweens() const {
    if (!_tweens)
        throw std::logic_error("block view has no tween manager");
    return *_tweens;
}

// ---- Record -------------------------------------------------------------------------------------------

void CalvixGameplayBlockController::PrepareBlock(const CalvixBlockItemData& data) {
    _isReleased = _isDestroyed = false;
    IsActivated = IsDestroyed = false;
    // Taken from the root as it stands now, so the caller must set the root's scale before this
    // call. ScaleIn, HideForMerge and SetScaleFactor all work from this value.
    InitialScale = GetTransform().LocalScale();
    TargetPosition = {};
    ResetLineRenderer();
    // Forgotten, not killed: a pooled block may still be finishing its last animation elsewhere.
    _detectBlockItemSequence = {};
    _undetectBlockItemSequence = {};
    _mergeBlockItemSequence = {};
    _removeBlockItemSequence = {};
    _tierUpBlockItemSequence = {};
    _swapBlockItemSequence = {};

    ResetSortingLayers();
    ResetSortingOrders();
    ActivateMask(false);
    _lineRenderer->SetSortingOrder(LineOrder);
    _glowSprite->SetSortingOrder(GlowOrder);
    // The tutorial may have lifted the frame and the crown of this picture's last block.
    _outlineSprite->SetSortingLayerName("Default");
    _crownSprite->SetSortingLayerName("Default");
    _outlineSprite->SetSortingOrder(OutlineOrder);
    _blockSprite->SetSortingOrder(BlockOrder);
    _crownSprite->SetSortingOrder(CrownOrder);
    _numberText->SetSortingOrder(TextOrder);

    _collider->SetEnabled(false);
    _scaleInTween.Kill();
    _objectiveSprite->GetGameObject().SetActive(false);
    _content->GetGameObject().SetActive(true);
    _bottomPivot->SetLocalScale(Vector3::One());
    // A bounce may have left the content under the bottom pivot. It goes back under the root
    // before its local position, scale and angles are set, as those are relative to the parent.
    _content->SetParent(&GetTransform(), false);
    _content->SetLocalPosition({});
    _content->SetLocalScale(Vector3::One());
    _content->SetLocalEulerAngles({});
    // A merge fades these sprites to zero alpha and leaves them so; full white here makes them
    // visible again. The block sprite gets its colour back through UpdateBlockItem.
    ResetOutlineColor();
    ResetCrownColor();
    ResetGlow();
    ActivateGlow(false);

    UpdateBlockItem(data);

    SetLayerRecursively(BlockInactiveLayer);
    HideMaxReachTierUI();
}

// Copies the record first, then passes its own fields through the setters, so the text and colours
// on screen match what is stored.
void CalvixGameplayBlockController::UpdateBlockItem(const CalvixBlockItemData& data) {
    UpdateBlockItemWithoutUpdateUI(data);
    SetBlockNumber(BlockNumber);
    SetBlockColor(BlockColor);
    SetTextColor(TextColor);
}

// Overwrites just the record part of this object, through its base class. Parts, slots and flags
// declared in the controller itself are untouched, and the picture keeps its old look until the
// setters run.
void CalvixGameplayBlockController::UpdateBlockItemWithoutUpdateUI(const CalvixBlockItemData& data) {
    static_cast<CalvixBlockItemData&>(*this) = data;
}

// Also switches the number back on, since a merge may have hidden it.
void CalvixGameplayBlockController::SetBlockNumber(const mpz_class& number) {
    BlockNumber = number;
    _numberText->Text = NumberUtils::FormatNumberAlphabeticNotation(number);
    _numberText->GetGameObject().SetActive(true);
}

void CalvixGameplayBlockController::SetBlockColor(Color32 color) {
    BlockColor = color;
    _blockSprite->SetColor(color.ToColor());
    _blockSprite->GetGameObject().SetActive(true);
}

void CalvixGameplayBlockController::SetTextColor(Color32 color) {
    TextColor = color;
    _numberText->TextColor = color.ToColor();
}

// Makes the end step shared by several animations: put the content on its exact final scale, empty
// the slot, then tell the caller. The slot is emptied first so that an onComplete which starts the
// same animation again doesn't have its new sequence wiped. The slot is held by reference, so it
// must be a member of this object and not a local.
CalvixGameplayBlockController::Action
CalvixGameplayBlockController::SettleContentScale(engine::Sequence& slot, Vector3 scale, Action onComplete) {
    return [this, &slot, scale, onComplete = std::move(onComplete)] {
        _content->SetLocalScale(scale);
        slot = {};
        if (onComplete)
            onComplete();
    };
}

void CalvixGameplayBlockController::SetLayerRecursively(int layer) {
    Common::Scripts::CommonUtil::SetLayerRecursively(GetGameObject(), layer);
}

// Puts the block into play: collider on and active layer. A second call does nothing until
// StopBlock or PrepareBlock clears the flag.
void CalvixGameplayBlockController::ReleaseBlock() {
    if (_isReleased)
        return;
    _isReleased = true;
    IsActivated = true;
    _collider->SetEnabled(true);
    SetLayerRecursively(BlockActiveLayer);
}

// Undoes the flags and the collider of ReleaseBlock but leaves the layer alone. It does nothing on
// a block that wasn't released.
void CalvixGameplayBlockController::StopBlock() {
    if (!_isReleased)
        return;
    _isReleased = false;
    IsActivated = false;
    _collider->SetEnabled(false);
}

// Marks the block as gone and takes it out of play; the object itself stays alive, so closing
// animations can still run. PrepareBlock clears the mark when the block is used again.
void CalvixGameplayBlockController::DestroyBlock() {
    if (_isDestroyed)
        return;
    _isDestroyed = true;
    IsDestroyed = true;
    _collider->SetEnabled(false);
    SetLayerRecursively(BlockInactiveLayer);
}

bool CalvixGameplayBlockController::IsColliderEnabled() const {
    return _collider->Enabled();
}
// Looks at the number's own switch, so it can be true while the whole content is hidden.
bool CalvixGameplayBlockController::IsNumberVisible() const {
    return _numberText->GetGameObject().ActiveSelf();
}

// ---- Look ---------------------------------------------------------------------------------------------

void CalvixGameplayBlockController::SetBlockSpriteSortingLayer(const std::string& n) {
    _blockSprite->SetSortingLayerName(n);
}
void CalvixGameplayBlockController::SetBlockSpriteSortingOrder(int o) {
    _blockSprite->SetSortingOrder(o);
}
void CalvixGameplayBlockController::SetLineRendererSortingLayer(const std::string& n) {
    _lineRenderer->SetSortingLayerName(n);
}
void CalvixGameplayBlockController::SetLineRendererSortingOrder(int o) {
    _lineRenderer->SetSortingOrder(o);
}
void CalvixGameplayBlockController::SetGlowRendererSortingLayer(const std::string& n) {
    _glowSprite->SetSortingLayerName(n);
}
void CalvixGameplayBlockController::SetGlowRendererSortingOrder(int o) {
    _glowSprite->SetSortingOrder(o);
}
void CalvixGameplayBlockController::SetBlockNumberTextSortingLayer(const std::string& n) {
    _numberText->SetSortingLayerName(n);
}
void CalvixGameplayBlockController::SetBlockNumberTextSortingOrder(int o) {
    _numberText->SetSortingOrder(o);
}

// Takes back what MakeMagnetPullable did to the layers and switches off the overlap permission if
// the object has one. The outline and crown are not covered; PrepareBlock resets those itself.
void CalvixGameplayBlockController::ResetSortingLayers() {
    if (auto* pulled = GetComponent<Assets::Scripts::Ui::IntendedOverlap>())
        pulled->SetEnabled(false);
    SetBlockSpriteSortingLayer("Default");
    SetBlockNumberTextSortingLayer("Default");
    SetLineRendererSortingLayer("Default");
    SetGlowRendererSortingLayer("Default");
}

// Also undoes the +2 that a merge gives the block, glow and number to lift them over their
// neighbours.
void CalvixGameplayBlockController::ResetSortingOrders() {
    SetBlockSpriteSortingOrder(BlockOrder);
    SetBlockNumberTextSortingOrder(TextOrder);
    SetLineRendererSortingOrder(LineOrder);
    SetGlowRendererSortingOrder(GlowOrder);
}

// Switching on plays a closing-in light; switching off hides it at once and needs no tween
// manager.
void CalvixGameplayBlockController::ActivateMask(bool active) {
    if (!_maskObject)
        return;
    _maskObject->SetActive(active);
    if (!active)
        return;
    engine::Transform* mask = &_maskObject->GetTransform();
    // The halo is one cell wide, so with its parents at scale 1 it starts 20 cells across and
    // shrinks to 1.35 cells in half a second, drawing the eye to this block.
    mask->SetLocalScale(Vector3::One() * 20.0f);
    Tweens()
        .To<Vector3>([mask] { return mask->LocalScale(); }, [mask](Vector3 s) { mask->SetLocalScale(s); },
                     Vector3::One() * 1.35f, 0.5)
        .SetEase(engine::Ease::Linear)
        .SetLink(_maskObject->LifeToken())
        .OnComplete([mask] { mask->SetLocalScale(Vector3::One() * 1.35f); });
}

// Lifts the block sprite and its number onto the tutorial layer and shows the halo at cell size
// straight away, without the shrink of ActivateMask. ResetSortingLayers brings the layers back,
// but the halo has to be hidden separately.
void CalvixGameplayBlockController::MakeMagnetPullable() {
    Assets::Scripts::Ui::AllowOverlap(GetGameObject(),
                                      "pulled by the magnet through its tier into the picked block");
    SetBlockSpriteSortingLayer("Tutorial");
    SetBlockNumberTextSortingLayer("Tutorial");
    if (_maskObject) {
        _maskObject->SetActive(true);
        _maskObject->GetTransform().SetLocalScale(Vector3::One());
    }
}

// The scale left here doesn't carry over: ActivateMask(true) and MakeMagnetPullable each set their
// own when they show the halo.
void CalvixGameplayBlockController::ResetTutorialMask() {
    if (!_maskObject)
        return;
    _maskObject->SetActive(false);
    _maskObject->GetTransform().SetLocalScale(Vector3::One() * 1.2f);
}

void CalvixGameplayBlockController::ActivateGlow(bool active) {
    _glowSprite->GetGameObject().SetActive(active);
}
void CalvixGameplayBlockController::ActivateSaturationSprite(bool active) {
    _saturationSprite->GetGameObject().SetActive(active);
}
void CalvixGameplayBlockController::ResetOutlineColor() {
    _outlineSprite->SetColor(Color::White());
}
void CalvixGameplayBlockController::ResetCrownColor() {
    _crownSprite->SetColor(Color::White());
}
void CalvixGameplayBlockController::ResetGlow() {
    _glowSprite->SetColor(Color::White());
}
void CalvixGameplayBlockController::ShowMaxReachTierUI() {
    _crownHolder->SetActive(true);
}
void CalvixGameplayBlockController::HideMaxReachTierUI() {
    _crownHolder->SetActive(false);
}
// Checks the whole parent chain, so a crowned block whose content is hidden answers false, unlike
// IsNumberVisible.
bool CalvixGameplayBlockController::IsCrowned() const {
    return _crownHolder->ActiveInHierarchy();
}

// Both ends are world points taken at the time of the call. The line doesn't follow a block that
// moves afterwards, so call again to update it.
void CalvixGameplayBlockController::SetLineRenderer(float targetX, float targetY) {
    _lineRenderer->GetGameObject().SetActive(true);
    _lineRenderer->UseWorldSpace = true;
    _lineRenderer->Positions = {GetTransform().Position(), Vector3{targetX, targetY, 0.0f}};
    _lineRenderer->StartColor = _lineRenderer->EndColor = BlockColor.ToColor();
}

void CalvixGameplayBlockController::ResetLineRenderer() {
    _lineRenderer->Positions.clear();
    _lineRenderer->GetGameObject().SetActive(false);
}

// Changes the sprite alone. BlockColor keeps the old value, and a later UpdateBlockItem or
// StartAppearSequence paints from the record again.
engine::Tween CalvixGameplayBlockController::StartChangeBlockColorTween(Color32 endValue, float duration,
                                                                        engine::Ease ease) {
    return SpriteColorTo(_blockSprite, endValue.ToColor(), duration).SetEase(ease);
}

// ---- Tween helpers ------------------------------------------------------------------------------------

engine::Sequence CalvixGameplayBlockController::NewSequence() const {
    return Tweens().CreateSequence().SetLink(GetGameObject().LifeToken());
}

engine::Tween CalvixGameplayBlockController::ContentScaleTo(Vector3 scale, float duration) const {
    engine::Transform* c = _content;
    return Tweens()
        .To<Vector3>([c] { return c->LocalScale(); }, [c](Vector3 s) { c->SetLocalScale(s); }, scale,
                     duration)
        .SetLink(GetGameObject().LifeToken());
}

// Moves the content within the block, in local space. PositionTo moves the whole block, in world
// space.
engine::Tween CalvixGameplayBlockController::ContentPositionTo(Vector3 position, float duration) const {
    engine::Transform* c = _content;
    return Tweens()
        .To<Vector3>([c] { return c->LocalPosition(); }, [c](Vector3 p) { c->SetLocalPosition(p); }, position,
                     duration)
        .SetLink(GetGameObject().LifeToken());
}

// Punches around whatever scale the content has at the time, so callers finish with
// SettleContentScale to land on exactly 1.
engine::Tween CalvixGameplayBlockController::ContentScalePunch(float punch, float duration) const {
    engine::Transform* c = _content;
    return Tweens()
        .Punch<Vector3>([c] { return c->LocalScale(); }, [c](Vector3 s) { c->SetLocalScale(s); },
                        Vector3::One() * punch, duration, 1, 1.0)
        .SetLink(GetGameObject().LifeToken());
}

engine::Tween CalvixGameplayBlockController::PositionTo(Vector3 position, float duration) const {
    engine::Transform* t = &GetTransform();
    return Tweens()
        .To<Vector3>([t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, position, duration)
        .SetLink(GetGameObject().LifeToken());
}

engine::Tween CalvixGameplayBlockController::SpriteColorTo(engine::SpriteRenderer* sprite, Color color,
                                                           float duration) const {
    return Tweens()
        .To<Color>([sprite] { return sprite->GetColor(); }, [sprite](Color c) { sprite->SetColor(c); }, color,
                   duration)
        .SetLink(GetGameObject().LifeToken());
}

engine::Tween CalvixGameplayBlockController::TextColorTo(Color color, float duration) const {
    engine::TextRenderer* text = _numberText;
    return Tweens()
        .To<Color>([text] { return text->TextColor; }, [text](Color c) { text->TextColor = c; }, color,
                   duration)
        .SetLink(GetGameObject().LifeToken());
}

// ---- Animations ---------------------------------------------------------------------------------------

void CalvixGameplayBlockController::StartAppearSequence(float duration, engine::Ease ease,
                                                        Action onComplete) {
    _content->SetLocalScale(Vector3::Zero());
    _blockSprite->SetColor(WithAlpha(BlockColor, 0.5f));
    _numberText->TextColor = WithAlpha(TextColor, 0.5f);
    NewSequence()
        .Insert(0.0, ContentScaleTo(Vector3::One() * 1.1f, duration).SetEase(ease))
        .Insert(duration, ContentScaleTo(Vector3::One(), 0.05f).SetEase(ease))
        .Insert(0.1, SpriteColorTo(_blockSprite, BlockColor.ToColor(), duration).SetEase(ease))
        .Insert(0.1, TextColorTo(TextColor.ToColor(), duration).SetEase(ease))
        .OnComplete([this, onComplete] {
            ActivateGlow(false);
            if (onComplete)
                onComplete();
        });
}

// A detect still running is stopped with its completion asked for, so the content starts from a
// settled scale and not from halfway. The new animations grow the content and leave it grown until
// undetect; the old ones punch it and return to 1.
void CalvixGameplayBlockController::StartDetectBlockItemSequence(float delay, Action onComplete) {
    StopDetectBlockItemSequence(true);
    engine::Sequence sequence = NewSequence();
    if (_isNewGameplayAnimations) {
        // Remembered as the resting place. PushRoutine may shift the content while the block is
        // detected, and StartUndetectBlockItemSequence brings it back here.
        _contentLastUndetectedLocalPosition = _content->LocalPosition();
        const Vector3 scale = Vector3::One() * _detectBlockNewGameplayScale;
        sequence.Insert(delay, ContentScaleTo(scale, _detectBlockNewGameplayScaleDuration));
        sequence.OnComplete(SettleContentScale(_detectBlockItemSequence, scale, std::move(onComplete)));
    } else {
        sequence.Insert(delay, ContentScalePunch(_detectBlockScaleVectorPunch, _detectBlockScaleDuration));
        sequence.OnComplete(
            SettleContentScale(_detectBlockItemSequence, Vector3::One(), std::move(onComplete)));
    }
    _detectBlockItemSequence = sequence;
}

// Belongs to the new animations. With the old ones it returns at once and onComplete is not
// called, so no step may depend on that callback there.
void CalvixGameplayBlockController::StartPreviousLastBlockItemSequence(float delay, Action onComplete) {
    if (!_isNewGameplayAnimations)
        return;
    StopPreviousLastBlockItemSequence(true);
    const Vector3 scale = Vector3::One() * _previousDetectBlockNewGameplayScale;
    _detectedPreviousLastBlockItemSequence =
        NewSequence()
            .Insert(delay, ContentScaleTo(scale, _detectBlockNewGameplayScaleDuration))
            .OnComplete(
                SettleContentScale(_detectedPreviousLastBlockItemSequence, scale, std::move(onComplete)));
}

// The counterpart of detect: scale and position return together over the same duration. It uses
// the position saved by the last detect, so with the new animations a detect has to come first.
void CalvixGameplayBlockController::StartUndetectBlockItemSequence(float delay, Action onComplete) {
    StopUndetectBlockItemSequence(true);
    engine::Sequence sequence = NewSequence();
    if (_isNewGameplayAnimations) {
        const Vector3 scale = Vector3::One() * _undetectBlockNewGameplayScale;
        const Vector3 rest = _contentLastUndetectedLocalPosition;
        sequence.Insert(delay, ContentScaleTo(scale, _undetectBlockNewGameplayScaleDuration));
        sequence.Insert(delay, ContentPositionTo(rest, _undetectBlockNewGameplayScaleDuration));
        // The exact position is set before settle runs, so the caller's onComplete finds the
        // content already at rest.
        sequence.OnComplete(
            [this, rest,
             settle = SettleContentScale(_undetectBlockItemSequence, scale, std::move(onComplete))] {
                _content->SetLocalPosition(rest);
                settle();
            });
    } else {
        sequence.Insert(delay,
                        ContentScalePunch(_undetectBlockScaleVectorPunch, _undetectBlockScaleDuration));
        sequence.OnComplete(
            SettleContentScale(_undetectBlockItemSequence, Vector3::One(), std::move(onComplete)));
    }
    _undetectBlockItemSequence = sequence;
}

// Squashes the block to the given height and back, taking twice the duration because of the two
// yoyo loops. For a cell of size 1 and a scale of 0.8, the bottom stays at -0.5 and the top drops
// from 0.5 to 0.3. The content hangs on the pivot only while the bounce lasts.
engine::Sequence CalvixGameplayBlockController::StartBounceSequence(float scale, float duration,
                                                                    engine::Ease ease) {
    engine::Transform* pivot = _bottomPivot;
    engine::Transform* content = _content;
    engine::Transform* self = &GetTransform();
    engine::Sequence sequence = NewSequence();
    sequence
        .Insert(0.0, Tweens()
                         .To<float>([pivot] { return pivot->LocalScale().y; },
                                    [pivot](float y) {
                                        Vector3 s = pivot->LocalScale();
                                        s.y = y;
                                        pivot->SetLocalScale(s);
                                    },
                                    scale, duration)
                         .SetEase(ease)
                         .SetLoops(2, engine::LoopType::Yoyo)
                         .SetLink(GetGameObject().LifeToken()))
        .OnStart([pivot, content] { content->SetParent(pivot, true); })
        .OnKill([pivot, content, self] {
            // The pivot returns to scale 1 before the content leaves it. The content keeps its
            // world placement when it changes parent, so the other order would bake the squash
            // into its own scale. Being tied to the kill, this also runs when the bounce is cut
            // short.
            pivot->SetLocalScale(Vector3::One());
            content->SetParent(self, true);
            content->SetLocalPosition({});
        });
    return sequence;
}

// Call it after PrepareBlock, which hides the icon. Position, scale and turn are relative to the
// content, so the icon follows the block's animations.
void CalvixGameplayBlockController::PrepareObjectiveBlock(const engine::Sprite& icon, Vector3 localPosition,
                                                          float localScale, float localRotationZ) {
    _objectiveSprite->SetSprite(icon);
    engine::Transform& t = _objectiveSprite->GetTransform();
    t.SetLocalPosition(localPosition);
    t.SetLocalScale(Vector3::One() * localScale);
    t.SetLocalEulerAngles({0.0f, 0.0f, localRotationZ});
    _objectiveSprite->GetGameObject().SetActive(true);
}

bool CalvixGameplayBlockController::IsObjectiveShown() const {
    return _objectiveSprite->GetGameObject().ActiveSelf();
}

Vector3 CalvixGameplayBlockController::GetWeeklyChallengeObjectiveSpriteWorldPosition() const {
    return _objectiveSprite->GetTransform().Position();
}

void CalvixGameplayBlockController::SetWeeklyChallengeObjectiveSpriteStatus(bool status) {
    _objectiveSprite->GetGameObject().SetActive(status);
}

// Raises the white overlay to half alpha in 0.1 s and takes it back in another 0.1 s. The block's
// own colour isn't touched, so a colour tween can run at the same time.
void CalvixGameplayBlockController::StartColorWaveFlash() {
    engine::SpriteRenderer* overlay = _saturationSprite;
    Tweens()
        .To<Color>([overlay] { return overlay->GetColor(); }, [overlay](Color c) { overlay->SetColor(c); },
                   Color::White().WithAlpha(0.5f), 0.1)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetLink(GetGameObject().LifeToken());
}

// The wait is tied to the life of the block and kept in no slot, so the Stop methods don't cancel
// it. An empty action is allowed.
void CalvixGameplayBlockController::InvokeActionAfterGivenTime(float waitTime, Action action) {
    NewSequence().InsertCallback(waitTime, [action = std::move(action)] {
        if (action)
            action();
    });
}

void CalvixGameplayBlockController::ChangeBlockLayer(int layer) {
    SetLayerRecursively(layer);
}

// Switches the collider without touching the released flag. If it is turned off here on a released
// block, ReleaseBlock returns early and doesn't turn it on again; use this method for that.
void CalvixGameplayBlockController::SetColliderStatus(bool enabled) {
    _collider->SetEnabled(enabled);
}

// Hides the content but leaves the root active, and grows the root from zero to InitialScale
// unseen. Show then reveals the block at whatever size the growth has reached.
void CalvixGameplayBlockController::HideForMerge(float duration) {
    _content->GetGameObject().SetActive(false);
    SetScaleFactor(0.0f);
    _scaleInTween.Kill();
    engine::Transform* self = &GetTransform();
    _scaleInTween = Tweens()
                        .To<Vector3>([self] { return self->LocalScale(); },
                                     [self](Vector3 s) { self->SetLocalScale(s); }, InitialScale, duration)
                        .SetLink(GetGameObject().LifeToken());
}

void CalvixGameplayBlockController::Show() {
    _content->GetGameObject().SetActive(true);
}

bool CalvixGameplayBlockController::IsShown() const {
    return _content->GetGameObject().ActiveSelf();
}

// Relative to the scale PrepareBlock found: with an InitialScale of 0.8, a factor of 0.5 gives
// 0.4, and 1 gives the prepared size.
void CalvixGameplayBlockController::SetScaleFactor(float factor) {
    GetTransform().SetLocalScale(InitialScale * factor);
}

// Visible counterpart of HideForMerge. Both use the same tween slot, so the later call replaces
// the earlier growth and they don't fight over the root's scale.
void CalvixGameplayBlockController::ScaleIn(float duration, engine::Ease ease) {
    Show();
    SetScaleFactor(0.0f);
    _scaleInTween.Kill();
    engine::Transform* self = &GetTransform();
    _scaleInTween = Tweens()
                        .To<Vector3>([self] { return self->LocalScale(); },
                                     [self](Vector3 s) { self->SetLocalScale(s); }, InitialScale, duration)
                        .SetEase(ease)
                        .SetLink(GetGameObject().LifeToken());
}

// Shifts the content aside within its block. A running undetect is stopped without completing, as
// completing would snap the content back to its resting place and report an end that didn't
// happen.
void CalvixGameplayBlockController::PushRoutine(Vector3 localPosition) {
    StopUndetectBlockItemSequence(false);
    const Vector3 d = _content->LocalScale() - Vector3::One();
    // Compares the squared length of the difference, so no root is needed: a scale of 1.1 gives 3
    // x 0.01 = 0.03 and starts a tween, while differences below about 0.00001 count as already at
    // 1.
    if (Vector3::Dot(d, d) >= 1e-10f)
        ContentScaleTo(Vector3::One() * _undetectBlockNewGameplayScale,
                       _undetectBlockNewGameplayScaleDuration);
    // The last push wins: the old one is dropped and the new one starts from where the content is
    // now.
    _pushFromBlockTween.Kill();
    _pushFromBlockTween = ContentPositionTo(localPosition, _pushDuration);
}

// Sends the block to the target in one of three styles: the magnet's first, whatever the animation
// setting, then the new stretched flight, then the old turn and fade. Each part is inserted at the
// same delay, so they all start together.
engine::Sequence CalvixGameplayBlockController::StartMergeBlockItemSequence(Vector3 target, float delay,
                                                                            Action onComplete,
                                                                            bool fromMagnet,
                                                                            bool isFinalBlock) {
    // A merge already under way is handed back unchanged; the new target, delay and onComplete are
    // not used.
    if (_mergeBlockItemSequence.IsAlive())
        return _mergeBlockItemSequence;
    engine::Sequence sequence = NewSequence();
    _mergeBlockItemSequence = sequence;
    // The helpers below capture locals by reference because they are called just while the
    // sequence is being built. The tween callbacks inside them run later and so copy the pointers
    // they need.
    auto fadeAll = [&](float duration) {
        // The end colours are read now, at build time, so each sprite keeps its present tint and
        // loses just its alpha. The alpha stays at zero after the merge until PrepareBlock resets
        // the colours.
        for (engine::SpriteRenderer* s : {_blockSprite, _crownSprite, _outlineSprite})
            sequence.Insert(delay, SpriteColorTo(s, s->GetColor().WithAlpha(0.0f), duration));
    };
    engine::Transform* mask = _maskObject ? &_maskObject->GetTransform() : nullptr;
    auto maskTo = [&](float duration) -> engine::Tween {
        return Tweens()
            .To<Vector3>([mask] { return mask->LocalScale(); }, [mask](Vector3 s) { mask->SetLocalScale(s); },
                         Vector3::Zero(), duration)
            .SetLink(GetGameObject().LifeToken());
    };
    engine::Transform* content = _content;
    auto turnTo = [&](Vector3 euler, float duration) -> engine::Tween {
        return Tweens()
            .To<Vector3>([content] { return content->LocalEulerAngles(); },
                         [content](Vector3 e) { content->SetLocalEulerAngles(e); }, euler, duration)
            .SetShortestAngles()
            .SetLink(GetGameObject().LifeToken());
    };
    // The block turns away while its sprites, glow and mask fade out.
    auto turnAndFade = [&](float rotateDuration, float fadeDuration) {
        sequence.Insert(delay, turnTo(_mergeBlockRotatePosition, rotateDuration));
        fadeAll(fadeDuration);
        sequence.Insert(delay, SpriteColorTo(_glowSprite, _glowSprite->GetColor().WithAlpha(0.0f),
                                             _mergeBlockFadeDuration));
        if (mask)
            sequence.Insert(delay, maskTo(fadeDuration));
    };

    if (fromMagnet) {
        sequence.Insert(delay, PositionTo(target, magnetBlockMoveDuration));
        engine::TextRenderer* text = _numberText;
        // Once faded, the number is hidden and its colour set to opaque white, so it doesn't stay
        // transparent when switched on again. SetTextColor gives it its real colour.
        sequence.Insert(
            delay, TextColorTo(Color::White().WithAlpha(0.0f), magnetBlockMoveDuration).OnComplete([text] {
                text->GetGameObject().SetActive(false);
                text->TextColor = Color::White();
            }));
        turnAndFade(magnetBlockRotateDuration, magnetBlockFadeDuration);
    } else if (_isNewGameplayAnimations) {
        const Vector3 here = GetTransform().Position();
        const float angle = GetRotationAngle(here, target);
        const Vector3 stretch = GetFinalScale(here, target);
        // The distance to the target picks the band that sets the move, scale and turn times, so
        // near and far merges can each have their own pace.
        const CalvixMergeDurations d =
            MergeDurationsForDistance(Vector3::Distance(here, target), _mergeBands);
        ActivateGlow(true);
        if (!isFinalBlock) {
            // Lifts the moving block over resting ones in the same layer: sprite 5 to 7, glow 4 to
            // 6, number 10 to 12. Even its glow then draws over a resting sprite at 5. The final
            // block keeps its normal orders.
            SetBlockSpriteSortingOrder(BlockOrder + 2);
            SetGlowRendererSortingOrder(GlowOrder + 2);
            SetBlockNumberTextSortingOrder(TextOrder + 2);
        }
        engine::Transform* self = &GetTransform();
        sequence.Insert(delay, PositionTo(target, d.Move).SetEase(newGameplayAnimationMoveEase));
        sequence.Insert(delay, Tweens()
                                   .To<Vector3>([self] { return self->LocalScale(); },
                                                [self](Vector3 s) { self->SetLocalScale(s); },
                                                Vector3::One() * newGameplayInitialScale, d.Scale)
                                   .SetEase(engine::Ease::Linear)
                                   .SetLink(GetGameObject().LifeToken()));
        sequence.Insert(delay,
                        turnTo({0.0f, 0.0f, -angle}, d.Rotation).SetEase(newGameplayAnimationRotateEase));
        // The stretch goes on the content, which is also being turned, so it follows the turned
        // axes. The root's own scale is tweened separately to the size shared by both axes.
        sequence.Insert(delay, ContentScaleTo(stretch, d.Scale).SetEase(newGameplayAnimationScaleEase));
        sequence.Insert(
            delay, TextColorTo(WithAlpha(BlockColor, 0.5f), d.Move).SetEase(newGameplayAnimationMoveEase));
    } else {
        _numberText->GetGameObject().SetActive(false);
        sequence.Insert(delay, PositionTo(target, _mergeBlockMoveDuration).SetEase(engine::Ease::OutQuad));
        turnAndFade(_mergeBlockRotateDuration, _mergeBlockFadeDuration);
    }
    // Puts the content's offset and turn back and shows the number again, then empties the slot
    // before calling onComplete. The root stays at the target with the scale it reached, which
    // matters to PrepareBlock, as it reads that scale.
    sequence.OnComplete([this, onComplete] {
        _numberText->GetGameObject().SetActive(true);
        _content->SetLocalPosition({});
        _content->SetLocalEulerAngles({});
        ActivateGlow(false);
        _mergeBlockItemSequence = {};
        if (onComplete)
            onComplete();
    });
    return sequence;
}

// Shrinks the content with a small pull-back and leaves it at the removal scale; PrepareBlock
// brings it back to 1. If a removal is already running, that one is returned and the new callbacks
// are ignored.
engine::Sequence CalvixGameplayBlockController::StartRemoveBlockItemSequence(float delay, Action onStart,
                                                                             Action onComplete) {
    if (_removeBlockItemSequence.IsAlive())
        return _removeBlockItemSequence;
    const Vector3 scale = Vector3::One() * _removeBlockScale;
    _removeBlockItemSequence =
        NewSequence()
            .Insert(delay, ContentScaleTo(scale, _removeBlockFadeDuration).SetEase(engine::Ease::InBack))
            .OnStart([onStart] {
                if (onStart)
                    onStart();
            })
            .OnComplete(SettleContentScale(_removeBlockItemSequence, scale, std::move(onComplete)));
    return _removeBlockItemSequence;
}

// Runs strictly in order: optional delay, shrink, hide, pause, show, grow. onHalf is called while
// the content is inactive, which lets the caller change number and colour unseen, for example
// through UpdateBlockItem.
engine::Sequence CalvixGameplayBlockController::StartTierUpBlockItemSequence(float delay, Action onHalf,
                                                                             Action onComplete) {
    if (_tierUpBlockItemSequence.IsAlive())
        return _tierUpBlockItemSequence;
    engine::GameObject* content = &_content->GetGameObject();
    const Vector3 show = Vector3::One() * _tierUpBlockShowScale;
    engine::Sequence sequence = NewSequence();
    if (delay > 0.0f)
        sequence.AppendInterval(delay);
    sequence
        .Append(ContentScaleTo(Vector3::One() * _tierUpBlockHideScale, _tierUpBlockHideScaleDuration)
                    .SetEase(engine::Ease::InBack))
        .AppendCallback([content, onHalf] {
            content->SetActive(false);
            if (onHalf)
                onHalf();
        })
        .AppendInterval(_tierUpBlockShowIntervalDuration)
        .AppendCallback([content] { content->SetActive(true); })
        .Append(ContentScaleTo(show, _tierUpBlockShowScaleDuration).SetEase(engine::Ease::OutBack))
        .OnComplete(SettleContentScale(_tierUpBlockItemSequence, show, std::move(onComplete)));
    _tierUpBlockItemSequence = sequence;
    return sequence;
}

// Moves the root to the target while the content spins, and returns the running sequence if a swap
// is already under way, ignoring the new arguments.
engine::Sequence CalvixGameplayBlockController::StartSwapBlockItemSequence(Vector3 target, float delay,
                                                                           Action onComplete) {
    if (_swapBlockItemSequence.IsAlive())
        return _swapBlockItemSequence;
    engine::Transform* content = _content;
    engine::Sequence sequence = NewSequence();
    sequence.Insert(delay, PositionTo(target, _swapBlockMoveDuration).SetEase(engine::Ease::OutQuad));
    // A whole turn: tweened as an angle added to the start, not the short way round.
    const float start = content->LocalEulerAngles().z;
    const float turn = _swapBlockRotatePosition.z;
    sequence.Insert(delay, Tweens()
                               .FromTo<float>(
                                   [content, start](float z) {
                                       content->SetLocalEulerAngles({0.0f, 0.0f, start + z});
                                   },
                                   0.0f, turn, _swapBlockRotateDuration)
                               .SetLink(GetGameObject().LifeToken()));
    sequence.OnComplete([this, onComplete] {
        _content->SetLocalPosition({});
        _content->SetLocalEulerAngles({});
        // Runs outside the sequence, so the content may still be easing to scale 1 for 0.1 s after
        // onComplete has been called.
        ContentScaleTo(Vector3::One(), 0.1f);
        _swapBlockItemSequence = {};
        if (onComplete)
            onComplete();
    });
    _swapBlockItemSequence = sequence;
    return sequence;
}

// ---- Stops --------------------------------------------------------------------------------------------

namespace {
// Empties the slot before the kill, working on a copy of the handle. If completing runs a callback
// that starts a new sequence in the same slot, clearing afterwards would lose it.
void StopSlot(engine::Sequence& slot, bool complete) {
    engine::Sequence running = slot;
    slot = {};
    running.Kill(complete);
}
} // namespace

// For this and the stops below, c asks the sequence to complete, which settles the end state and
// reports to the caller. With false the parts stay where they are at that moment.
void CalvixGameplayBlockController::StopDetectBlockItemSequence(bool c) {
    StopSlot(_detectBlockItemSequence, c);
}
void CalvixGameplayBlockController::StopUndetectBlockItemSequence(bool c) {
    StopSlot(_undetectBlockItemSequence, c);
}
void CalvixGameplayBlockController::StopPreviousLastBlockItemSequence(bool c) {
    StopSlot(_detectedPreviousLastBlockItemSequence, c);
}
void CalvixGameplayBlockController::StopMergeBlockItemSequence(bool c) {
    StopSlot(_mergeBlockItemSequence, c);
}
void CalvixGameplayBlockController::StopRemoveBlockItemSequence(bool c) {
    StopSlot(_removeBlockItemSequence, c);
}
void CalvixGameplayBlockController::StopTierUpBlockItemSequence(bool c) {
    StopSlot(_tierUpBlockItemSequence, c);
}
void CalvixGameplayBlockController::StopSwapBlockItemSequence(bool c) {
    StopSlot(_swapBlockItemSequence, c);
}

// Covers the detect, undetect and previous-last sequences. Merge, remove, tier-up and swap keep
// running and have to be stopped through their own methods.
void CalvixGameplayBlockController::StopAllSequences(bool complete) {
    StopDetectBlockItemSequence(complete);
    StopUndetectBlockItemSequence(complete);
    StopPreviousLastBlockItemSequence(complete);
}
} // namespace Assets::VornGames::Game::Scripts
