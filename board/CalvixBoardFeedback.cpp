/*
 * Runs the feedback label's show, sets sprites and sorting layers on collectable items, and fills
 * the effect pools; the three share no state. A show first stops the one before it, then sets up
 * the label's material and starts one tween sequence, while LateUpdate recolours the text each
 * frame if the face is textured. The pool controller makes its pools in Awake and fills them in a
 * routine. The two builders at the end wire the label and the pools, and the order of their steps
 * matters.
 */
#include "board/CalvixBoardFeedback.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SortingLayers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer2D.h"
#include "framework/particles/ParticleSpawner.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Assets::VornGames::Game::Scripts {
namespace {
namespace Ui = ::Assets::Scripts::Ui;
using engine::Color;

// Clamps each channel to 0..1 and rounds it to a byte, so 0.5 becomes 128 and prints as 80. Alpha
// is dropped.
std::string HexOf(Color c) {
    char text[10];
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}
} // namespace

int GameplayPoolController::ActiveLaserCount = 0;

Color CalvixFaceTexture::Sample(float u) const {
    if (Colors.empty())
        return Color::White();
    if (Colors.size() == 1)
        return Colors.front();
    // Taking off the floor wraps negative places as well: -0.25 lands at 0.75. With five colours,
    // u = 0.5 gives at = 2.5, halfway between the third and the fourth colour.
    const float wrapped = u - std::floor(u);
    const float at = wrapped * static_cast<float>(Colors.size());
    // For a tiny negative u the wrapped value can round up to 1.0, and the modulo then brings the
    // index back to 0 instead of past the end.
    const std::size_t i = static_cast<std::size_t>(at) % Colors.size();
    const Color& a = Colors[i];
    // The last colour blends back into the first, so a scrolling face has no seam.
    const Color& b = Colors[(i + 1) % Colors.size()];
    const float t = at - std::floor(at);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// ---- Feedback label ----------------------------------------------------------------------------------

void ComboRankFeedbackTextController::AssignCloneTextMaterialToText() {
    if (!_cloneTextMaterial)
        _cloneTextMaterial = std::make_shared<CalvixTextMaterial>();
}

// The shared first half of both shows. Hiding comes first because it kills the running sequence,
// whose tweens and closing callback would otherwise move, fade or switch off the new text.
void ComboRankFeedbackTextController::BeginShow(const std::string& text, Vector3 startPosition) {
    HideComboRankFeedbackText();
    AssignCloneTextMaterialToText();
    // Kept without colour tags, since LateUpdate builds the tagged text from it.
    _plainText = text;
    _comboRankFeedbackText->SetText(text);
    // The last show may have faded the label to 0.
    _comboRankFeedbackText->SetAlpha(1.0f);
    engine::GameObject& label = _comboRankFeedbackText->GetGameObject();
    label.GetComponent<engine::RectTransform>()->SetAnchoredPosition({startPosition.x, startPosition.y});
    // PlayShow's first tween grows the label from this zero scale.
    label.GetTransform().SetLocalScale(Vector3::Zero());
    label.SetActive(true);
}

void ComboRankFeedbackTextController::ShowComboRankFeedbackTextWithColor(const std::string& text,
                                                                         Vector3 startPosition, Color color,
                                                                         float moveOffsetY,
                                                                         bool isTimeIndependent) {
    BeginShow(text, startPosition);
    // Without a texture LateUpdate returns early, so the plain colour set below stays.
    _cloneTextMaterial->FaceTexture.reset();
    _cloneTextMaterial->Tiling = {1.0f, 1.0f};
    _cloneTextMaterial->ScrollSpeed = {0.0f, 0.0f};
    _cloneTextMaterial->FaceColor = color;
    _comboRankFeedbackText->SetColor(color);
    PlayShow(moveOffsetY, isTimeIndependent);
}

void ComboRankFeedbackTextController::ShowComboRankFeedbackTextWithAnimatedTexture(
    const std::string& text, Vector3 startPosition, const CalvixFaceTexture& texture,
    engine::Vector2 textureScale, engine::Vector2 textureSpeed, float moveOffsetY, bool isTimeIndependent) {
    BeginShow(text, startPosition);
    _cloneTextMaterial->FaceTexture = texture;
    _cloneTextMaterial->Tiling = textureScale;
    _cloneTextMaterial->ScrollSpeed = textureSpeed;
    _cloneTextMaterial->FaceColor = Color::White();
    _comboRankFeedbackText->SetColor(Color::White());
    // Each textured show starts its scroll from the same place.
    _scroll = 0.0f;
    PlayShow(moveOffsetY, isTimeIndependent);
}

// Plays three stages in turn: 0.1 s to grow, 1.25 s to rise and 0.2 s to fade, so the label is
// switched off after 1.55 s. BeginShow must have run before, as it sets the start position, scale
// and alpha.
void ComboRankFeedbackTextController::PlayShow(float moveOffsetY, bool isTimeIndependent) {
    _scrollUnscaled = isTimeIndependent;
    engine::Transform* t = &_comboRankFeedbackText->GetTransform();
    engine::Label* label = _comboRankFeedbackText;
    // Read after BeginShow has placed the label, so the rise is relative to the new start
    // position.
    const Vector3 risen = t->LocalPosition() + Vector3{0.0f, moveOffsetY, 0.0f};
    // The tweens below hold raw pointers to the label, so the sequence is tied to the life of this
    // object.
    _comboRankFeedbackInformationTextSequence =
        _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    _comboRankFeedbackInformationTextSequence
        .Append(_tweens
                    ->To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                                  Vector3::One(), 0.1)
                    .SetEase(engine::Ease::OutQuad))
        .Append(_tweens
                    ->To<Vector3>([t] { return t->LocalPosition(); },
                                  [t](Vector3 p) { t->SetLocalPosition(p); }, risen, 1.25)
                    .SetEase(engine::Ease::OutQuad))
        .Append(_tweens
                    ->To<float>([label] { return label->GetAlpha(); },
                                [label](float a) { label->SetAlpha(a); }, 0.0f, 0.2)
                    .SetEase(engine::Ease::OutQuad))
        .AppendCallback([label] { label->GetGameObject().SetActive(false); });
    // LateUpdate picks its delta time by the same flag, so the motion and the face scroll run on
    // one clock, even while game time stands still.
    if (isTimeIndependent)
        _comboRankFeedbackInformationTextSequence.SetTimeMode(engine::TimeMode::Unscaled);
}

void ComboRankFeedbackTextController::HideComboRankFeedbackText() {
    // The sequence may still be empty here, because BeginShow comes through this method before the
    // first one is made.
    _comboRankFeedbackInformationTextSequence.Kill();
    _comboRankFeedbackText->GetGameObject().SetActive(false);
}

bool ComboRankFeedbackTextController::IsShown() const {
    return _comboRankFeedbackText->GetGameObject().ActiveSelf();
}

// Rewrites the whole label each frame, but only while it is shown with a textured face.
void ComboRankFeedbackTextController::LateUpdate() {
    if (!_cloneTextMaterial || !_cloneTextMaterial->FaceTexture || !IsShown())
        return;
    // The face scrolls across the characters: each character takes the texture's colour where it lies.
    _scroll += _cloneTextMaterial->ScrollSpeed.x *
               static_cast<float>(_scrollUnscaled ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime());
    const CalvixFaceTexture& face = *_cloneTextMaterial->FaceTexture;
    const float count = static_cast<float>(std::max<std::size_t>(_plainText.size(), 1));
    std::string rich;
    for (std::size_t i = 0; i < _plainText.size(); ++i) {
        // With five characters, a tiling of 2 and no scroll, the third character (i = 2) samples
        // at 2 / 5 * 2 = 0.8. Only the x parts of the tiling and the scroll speed count.
        const float u = static_cast<float>(i) / count * _cloneTextMaterial->Tiling.x + _scroll;
        rich += "<color=" + HexOf(face.Sample(u)) + ">" + _plainText[i] + "</color>";
    }
    _comboRankFeedbackText->SetRichText(true);
    _comboRankFeedbackText->SetText(rich);
}

// ---- Sprite setter -----------------------------------------------------------------------------------

void CollectItemController::SetFirstSpriteRendererSprite(const engine::Sprite& sprite) {
    // Only the first renderer takes the sprite, and an empty list or a null first entry is
    // skipped.
    if (!_spriteRenderers.empty() && _spriteRenderers.front())
        _spriteRenderers.front()->SetSprite(sprite);
}
// The id is the layer's place in the list of sorting layer names. The first renderer speaks for
// the whole set; without one the result is 0.
int CollectItemController::GetSortingLayerID() const {
    return _spriteRenderers.empty() || !_spriteRenderers.front()
               ? 0
               : engine::SortingLayers::IndexOf(_spriteRenderers.front()->SortingLayerName());
}
std::string CollectItemController::GetSortingLayerName() const {
    return _spriteRenderers.empty() || !_spriteRenderers.front()
               ? std::string()
               : _spriteRenderers.front()->SortingLayerName();
}
void CollectItemController::SetSortingLayerID(int id) {
    const auto& names = engine::SortingLayers::Names();
    // An id outside the list of names changes nothing.
    if (id >= 0 && id < static_cast<int>(names.size()))
        SetSortingLayerName(names[id]);
}
void CollectItemController::SetSortingLayerName(const std::string& name) {
    // Writes to the whole set, although the getters read just the first renderer.
    for (engine::SpriteRenderer* renderer : _spriteRenderers)
        if (renderer)
            renderer->SetSortingLayerName(name);
}

// ---- Pool warm-up ------------------------------------------------------------------------------------

void GameplayPoolController::Awake() {
    // The count is static and outlives a controller, so each new one starts it again from zero.
    ActiveLaserCount = 0;
    // A kind without a template keeps a null pool, which Pool returns as null and the warm-up
    // passes over. The pools must exist before WarmUp starts, since it spawns from them.
    for (int kind = 0; kind < KindCount; ++kind)
        if (_templates[kind])
            _pools[kind] = std::make_unique<engine::ObjectPool>(*_templates[kind], _poolContainer);
    _warmUp = StartRoutine(WarmUp());
}

// Fills each pool by holding a number of objects out at the same time and then returning them
// together. Returning them between spawns would let one object serve over and over, and the pool
// would not grow.
engine::Routine GameplayPoolController::WarmUp() {
    const Vector3 at = _poolContainer ? _poolContainer->GetTransform().Position() : Vector3{};
    auto take = [this, at](Kind kind, int count) {
        if (!_pools[kind])
            return;
        for (int i = 0; i < count; ++i)
            _pools[kind]->Spawn(at, engine::Quaternion::Identity(), nullptr);
    };
    // One object of each of these four kinds per round makes 20 of each; the other kinds need 5 or
    // 2.
    for (int round = 0; round < 20; ++round) {
        take(GreenExplodeParticle, 1);
        take(PurpleExplodeParticle, 1);
        take(RedExplodeParticle, 1);
        take(BloodParticle, 1);
    }
    take(MergeParticle, 5);
    take(ConfettiParticleFinish, 2);
    take(ConfettiParticleDiamond, 5);
    take(LaserEffectParticle, 5);
    take(HammerHitParticle, 5);
    take(CollectGoldItemMenu, 5);
    take(CollectGoldItemStore, 5);
    take(CollectGoldItemPiggyBank, 5);
    for (auto& pool : _pools)
        if (pool)
            pool->DespawnAll();
    // Keeps the routine running, and with it IsWarmingUp true, for at least 0.04 s of real time,
    // whatever the game's time scale.
    co_await engine::WaitForSecondsRealtime(0.04);
}

ComboRankFeedbackTextController& BuildComboRankFeedbackText(engine::GameObject& root,
                                                            engine::TweenManager& tweens) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("ComboRankFeedbackCanvas", 30, &root);
    // The controller sits on the canvas object and not on the label, so switching the label off
    // does not switch off the controller.
    auto& feedback = screen.canvas->GetGameObject().AddComponent<ComboRankFeedbackTextController>();
    // Must be set before the first show, as PlayShow builds its sequence from it.
    feedback.SetTweens(&tweens);
    feedback._comboRankFeedbackText = &Ui::Text(
        screen.safeArea->GetGameObject(), Ui::Place::Center({1000.0f, 160.0f}), "", Ui::TextStyle::Title());
    feedback._comboRankFeedbackText->GetGameObject().SetActive(false);
    feedback._rainbowTexture = {
        "Rainbow",
        {Ui::Hex(0xFF5E5E), Ui::Hex(0xFFC93C), Ui::Hex(0x7BE07B), Ui::Hex(0x5DADE2), Ui::Hex(0xB084F5)}};
    feedback._orangeGradientTexture = {"OrangeGradient",
                                       {Ui::Hex(0xFFE97A), Ui::Hex(0xFF9F1C), Ui::Hex(0xE8590C)}};
    return feedback;
}

GameplayPoolController& BuildGameplayPoolController(engine::GameObject& root) {
    // Awake makes the pools from _templates, which are filled at the end of this function. The
    // scope holds Awake back until then; without it AddComponent could run Awake while the
    // templates are still empty.
    engine::Runtime::DeferredAwakeScope scope(engine::Runtime::Current());
    engine::GameObject& object = engine::GameObject::Create("GameplayPool", &root);
    auto& pools = object.AddComponent<GameplayPoolController>();
    pools._poolContainer = &engine::GameObject::Create("PoolContainer", &object);

    auto particle = [](const char* name, Color color, int burst, float speed) {
        // The values are captured by copy because the template builds objects later, when these
        // parameters are gone.
        return engine::Template(name, [color, burst, speed](engine::GameObject& root) {
            auto& system = root.AddComponent<engine::ParticleSystem>();
            system.Burst = burst;
            system.StartSpeed = speed;
            system.StartLifetime = 0.6f;
            system.StartSize = 0.16f;
            system.StartColor = color;
            system.SetSortingOrder(20);
            root.AddComponent<Assets::Scripts::ParticleSpawner>().SetParticleSystem(&system);
        });
    };
    auto coin = [](const char* name) {
        return engine::Template(name, [](engine::GameObject& root) {
            auto& sprite = root.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite(engine::Sprite::Ellipse("collect-gold"));
            sprite.SetColor(Ui::Palette::Gold);
            sprite.Size = {0.5f, 0.5f};
            // The coin's own sprite is the one entry in the list, so the sprite and layer setters
            // act on it.
            root.AddComponent<CollectItemController>()._spriteRenderers = {&sprite};
        });
    };
    // The entries must stand in the order of Kind, because Awake and Pool look them up by that
    // number: MergeParticle is 4 and so comes fifth. A kind added in the middle of the enum needs
    // its template at the same place here.
    pools._templates = {particle("GreenExplodeParticle", Ui::Hex(0x2ECC71), 16, 2.4f),
                        particle("PurpleExplodeParticle", Ui::Hex(0x9B59B6), 16, 2.4f),
                        particle("RedExplodeParticle", Ui::Hex(0xE74C3C), 16, 2.4f),
                        particle("BloodParticle", Ui::Hex(0xA93226), 10, 1.6f),
                        particle("MergeParticle", Ui::Palette::Star, 14, 2.5f),
                        particle("ConfettiParticleFinish", Ui::Palette::Gold, 40, 3.5f),
                        particle("ConfettiParticleDiamond", Ui::Hex(0x5DADE2), 30, 3.0f),
                        particle("LaserEffectParticle", Ui::Hex(0xF1948A), 8, 4.0f),
                        particle("HammerHitParticle", Ui::Hex(0xCDD3E0), 12, 2.0f),
                        coin("CollectGoldItemMenu"),
                        coin("CollectGoldItemStore"),
                        coin("CollectGoldItemPiggyBank")};
    return pools;
}
} // namespace Assets::VornGames::Game::Scripts
