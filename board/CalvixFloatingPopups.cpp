/*
 * Shows short-lived popups over the board, drawn from one object pool per popup kind and built
 * entirely in code. BuildFloatingPopups creates the view, its containers and the pools; a spawn
 * call then places a popup, hands it the tween manager and raises its draw order, after which its
 * text can be set and its show started. A despawn call returns it to its pool. The shared base
 * class holds the show sequence and the sorting group, and the derived popups add their own fades
 * and movements. One growing sorting amount serves all four kinds.
 */
#include "board/CalvixFloatingPopups.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer2D.h"
#include "framework/particles/ParticleSpawner.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/Look.h"

#include <stdexcept>

namespace Assets::VornGames::Game::Scripts {
namespace {
namespace Ui = ::Assets::Scripts::Ui;
using engine::Color;

// Floating popups draw over the board, its veils and the power-up tools.
constexpr int PopupSortingOrder = 70;

// The getter reads the alpha from the label itself, so a fade starts from whatever is on screen,
// and the setter replaces alpha alone, which keeps the label's colour. The raw pointer is
// captured, so the label has to live as long as the tween.
engine::Tween FadeText(engine::TweenManager& tweens, engine::TextRenderer* text, float alpha,
                       float duration) {
    return tweens.To<float>([text] { return text->TextColor.a; },
                            [text](float a) { text->TextColor = text->TextColor.WithAlpha(a); }, alpha,
                            duration);
}
// Works like FadeText, but through the sprite's colour accessors.
engine::Tween FadeSprite(engine::TweenManager& tweens, engine::SpriteRenderer* sprite, float alpha,
                         float duration) {
    return tweens.To<float>([sprite] { return sprite->GetColor().a; },
                            [sprite](float a) { sprite->SetColor(sprite->GetColor().WithAlpha(a)); }, alpha,
                            duration);
}

engine::GameObject& Child(engine::GameObject& parent, const char* name, Vector3 position = {}) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition(position);
    return object;
}
// The outline grows with the font: size 0.5 gives a width of 0.04. Without an explicit order the
// label lands at 72, which leaves 70 and 71 free for backgrounds or a shadow behind it.
engine::TextRenderer& Label(engine::GameObject& parent, const char* name, std::string text, float size,
                            Color color, engine::Vector2 box, int order = PopupSortingOrder + 2) {
    auto& label = Child(parent, name).AddComponent<engine::TextRenderer>();
    label.Text = std::move(text);
    label.FontSize = size;
    label.TextColor = color;
    label.BoxSize = box;
    label.OutlineWidth = size * 0.08f;
    label.OutlineColor = Ui::Palette::TextDark;
    label.SetSortingOrder(order);
    return label;
}
// Counts decimal digits without the sign, and zero counts as one digit. For 305 the loop goes 305,
// 30, 3 and returns 3.
int DigitCount(int value) {
    int digits = 1;
    // Widened before negating, because the smallest int has no positive counterpart in int.
    for (long long v = value < 0 ? -static_cast<long long>(value) : value; v >= 10; v /= 10)
        ++digits;
    return digits;
}
} // namespace

// ---- Common ------------------------------------------------------------------------------------------

engine::TweenManager& CalvixMatchPopup::Tweens() const {
    // A popup gets its tween manager when it is spawned; starting a show before that ends here
    // with an exception instead of a null dereference.
    if (!_tweens)
        throw std::logic_error("floating popup has no tween manager");
    return *_tweens;
}

// Stores the renderer's order relative to the popup's current one. With the popup at 0, a label at
// 72 is kept as offset 72, and a later SetSortingOrder(3) puts it at 75. The renderer needs its
// final order before it is added, since later changes to it are not picked up.
void CalvixMatchPopup::AddToSortingGroup(engine::Renderer2D* renderer) {
    _group.emplace_back(renderer, renderer->SortingOrder() - _sortingOrder);
}

// Fixes the order that ResetMatchPopup goes back to, so it belongs at the end of building, before
// a spawn raises the order.
void CalvixMatchPopup::RememberDefaultSortingOrder() {
    _defaultSortingOrder = _sortingOrder;
}

// Moves the whole group by the stored offsets, so backgrounds, shadows and text keep their
// layering among themselves.
void CalvixMatchPopup::SetSortingOrder(int order) {
    _sortingOrder = order;
    for (auto& [renderer, offset] : _group)
        renderer->SetSortingOrder(order + offset);
}

// Stops the show and takes back the raised draw order. The derived versions first undo what they
// alone changed and then call this one.
void CalvixMatchPopup::ResetMatchPopup() {
    _show.Kill();
    SetSortingOrder(_defaultSortingOrder);
}

bool CalvixMatchPopup::IsShowing() const {
    return _show.IsAlive();
}

// Scales evenly on the three axes, starting from the transform's scale at the time the tween reads
// it.
engine::Tween CalvixMatchPopup::ScaleTo(engine::Transform* t, float scale, float duration) const {
    return Tweens().To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                                Vector3::One() * scale, duration);
}

// Common start of every show: returns the popup's own sequence for the caller to append its steps
// to, or null while an earlier show is still alive. In the null case the new onComplete is dropped
// and the running show goes on unchanged.
engine::Sequence* CalvixMatchPopup::BeginShow(Action onComplete) {
    if (_show.IsAlive())
        return nullptr;
    // Spawning leaves the popup at full size, so it is shrunk at once; otherwise it would be
    // visible during the start delay, before it scales up.
    GetTransform().SetLocalScale(Vector3::Zero());
    _show = Tweens().CreateSequence().SetLink(GetGameObject().LifeToken());
    // The callback is moved into the sequence, since the show outlasts this call. It runs first,
    // and only then is the handle cleared.
    _show.OnComplete([this, onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete();
        _show = {};
    });
    // Points at the member, not at a copy, so the steps the caller appends belong to the sequence
    // that IsShowing and ResetMatchPopup look at.
    return &_show;
}

// ---- Score -------------------------------------------------------------------------------------------

void CalvixScorePopupController::SetScoreText(int score, int matchComboCount) {
    // The plus sign marks points from a combo: a score of 120 reads "120" at combo count 1 and
    // "+120" at combo count 3.
    _scoreText->Text = (matchComboCount > 1 ? "+" : "") + std::to_string(score);
}

void CalvixScorePopupController::SetScoreTextAlpha(float alpha) {
    _scoreText->TextColor = _scoreText->TextColor.WithAlpha(alpha);
}

void CalvixScorePopupController::SetScoreStatus(bool shown) {
    _scoreText->GetGameObject().SetActive(shown);
}

engine::Sequence CalvixScorePopupController::StartChangeScoreTextAlphaSequence(float alpha, float duration,
                                                                               engine::Ease ease) {
    // One fade at a time: a fade-in still running would otherwise write the same alpha as the new
    // fade-out.
    _changeScoreTextAlphaSequence.Kill();
    _changeScoreTextAlphaSequence = Tweens().CreateSequence().SetLink(GetGameObject().LifeToken());
    _changeScoreTextAlphaSequence.Append(FadeText(Tweens(), _scoreText, alpha, duration).SetEase(ease));
    return _changeScoreTextAlphaSequence;
}

// Scales the popup up while the text fades in, holds it, then fades the text out at full size. The
// fades run in their own sequence beside the show, which is why reset has to stop both.
engine::Sequence CalvixScorePopupController::StartShow(const Variant& v, Action onComplete) {
    engine::Sequence* s = BeginShow(std::move(onComplete));
    if (!s)
        return Show();
    // A reused popup may still carry the alpha of its last show, so the fade-in is given a fixed
    // starting point.
    SetScoreTextAlpha(0.0f);
    // The variant is captured by value because the callbacks run long after the caller's reference
    // may be gone. The last interval only keeps the show open until the fade-out is done. With a
    // delay of 0.1, scale-up 0.2, hold 0.5 and fade-out 0.3, the fade-in runs from 0.1 to 0.3, the
    // fade-out from 0.8 to 1.1, and the show completes at 1.1 seconds.
    s->AppendInterval(v.StartDelay)
        .AppendCallback(
            [this, v] { StartChangeScoreTextAlphaSequence(1.0f, v.ScaleUpDuration, engine::Ease::Linear); })
        .Append(ScaleTo(&GetTransform(), 1.0f, v.ScaleUpDuration).SetEase(v.ScaleUpEase))
        .AppendInterval(v.AfterScaleUpInterval)
        .AppendCallback(
            [this, v] { StartChangeScoreTextAlphaSequence(0.0f, v.FadeOutDuration, engine::Ease::Linear); })
        .AppendInterval(v.FadeOutDuration);
    return *s;
}

void CalvixScorePopupController::ResetMatchPopup() {
    // The fade is not part of the show sequence, so the base reset would leave it running on a
    // popup that has been reset.
    _changeScoreTextAlphaSequence.Kill();
    CalvixMatchPopup::ResetMatchPopup();
}

// ---- Reaction ----------------------------------------------------------------------------------------

void CalvixReactionPopupController::PrepareMatchReactionText(int matchCount) {
    // Indexed by match count minus 2, in step with the popup's background sprites: a count of 4
    // picks index 2, "EXCELLENT!" and the third sprite.
    static const char* const Texts[4] = {"GOOD!", "GREAT!", "EXCELLENT!", "AMAZING!"};
    if (matchCount == 1) {
        // A single match earns no praise, so text and backgrounds are emptied; a reused popup
        // would otherwise keep those of its previous show.
        SetMatchReactionText("");
        _matchReactionBackground1->SpriteShape.reset();
        _matchReactionBackground2->SpriteShape.reset();
        return;
    }
    // Guards both arrays, which hold four entries for counts 2 to 5. Any other count leaves the
    // popup's present text and sprites as they are.
    if (matchCount < 2 || matchCount > 5)
        return;
    SetMatchReactionText(Texts[matchCount - 2]);
    SetMatchReactionBackground1Sprite(_backgroundSprites[matchCount - 2]);
    SetMatchReactionBackground2Sprite(_backgroundSprites[matchCount - 2]);
}

void CalvixReactionPopupController::SetMatchReactionText(const std::string& text) {
    _matchReactionText->Text = text;
}
void CalvixReactionPopupController::SetMatchReactionBackground1Sprite(const engine::Sprite& sprite) {
    _matchReactionBackground1->SetSprite(sprite);
}
void CalvixReactionPopupController::SetMatchReactionBackground2Sprite(const engine::Sprite& sprite) {
    _matchReactionBackground2->SetSprite(sprite);
}
void CalvixReactionPopupController::SetMatchReactionTextAlpha(float alpha) {
    _matchReactionText->TextColor = _matchReactionText->TextColor.WithAlpha(alpha);
}
void CalvixReactionPopupController::SetMatchReactionStatus(bool shown) {
    _matchReactionParentTransform->GetGameObject().SetActive(shown);
}
void CalvixReactionPopupController::SetMatchReactionTextOutlineColor(engine::Color color) {
    _matchReactionText->OutlineColor = color;
}
void CalvixReactionPopupController::SetMatchReactionBackground1Color(engine::Color color) {
    _matchReactionBackground1->SetColor(color);
}
void CalvixReactionPopupController::SetMatchReactionBackground2Color(engine::Color color) {
    _matchReactionBackground2->SetColor(color);
}

// Inserts the three fades at time zero so that text and backgrounds change together; appended,
// they would run one after another. As with the score fade, a new call replaces the one still
// running.
engine::Sequence CalvixReactionPopupController::StartChangeMatchReactionAlphaSequence(float alpha,
                                                                                      float duration,
                                                                                      engine::Ease ease) {
    _changeScoreTextAlphaSequence.Kill();
    _changeScoreTextAlphaSequence = Tweens().CreateSequence().SetLink(GetGameObject().LifeToken());
    _changeScoreTextAlphaSequence
        .Insert(0.0, FadeText(Tweens(), _matchReactionText, alpha, duration).SetEase(ease))
        .Insert(0.0, FadeSprite(Tweens(), _matchReactionBackground1, alpha, duration).SetEase(ease))
        .Insert(0.0, FadeSprite(Tweens(), _matchReactionBackground2, alpha, duration).SetEase(ease));
    return _changeScoreTextAlphaSequence;
}

// Pops the popup in with an overshoot, holds it and fades it out. Unlike the score popup it has no
// fade-in, so the scale alone brings it on screen.
engine::Sequence CalvixReactionPopupController::StartShow(const Variant& v, Action onComplete) {
    engine::Sequence* s = BeginShow(std::move(onComplete));
    if (!s)
        return Show();
    // An earlier fade-out leaves the text at alpha 0, and nothing later in this show raises it
    // again.
    SetMatchReactionTextAlpha(1.0f);
    s->AppendInterval(v.StartDelay)
        .Append(ScaleTo(&GetTransform(), 1.0f, v.ScaleUpDuration).SetEase(engine::Ease::OutBack, 2.0))
        .AppendInterval(v.AfterScaleUpInterval)
        .AppendCallback([this, v] {
            StartChangeMatchReactionAlphaSequence(0.0f, v.FadeOutDuration, engine::Ease::Linear);
        })
        .AppendInterval(v.FadeOutDuration);
    return *s;
}

void CalvixReactionPopupController::ResetMatchPopup() {
    // Stopped here because the fade sequence stands apart from the show that the base reset kills.
    _changeScoreTextAlphaSequence.Kill();
    CalvixMatchPopup::ResetMatchPopup();
}

// ---- Combo -------------------------------------------------------------------------------------------

void CalvixComboPopupController::RememberInitialPositions() {
    // Records where the letter stood when the popup was built; SetComboCountText moves it and
    // ResetMatchPopup brings it back here.
    _initialLetterXTextParentLocalPosition = _letterXTextParent->LocalPosition();
}

void CalvixComboPopupController::SetComboCountText(int comboCount) {
    if (_comboCountTexts.empty())
        return;
    // Each digit after the first pushes the letter one offset to the left to make room: count 7
    // leaves it in place, 12 moves it by one offset and 100 by two. The shift starts from the
    // current position and so adds up over repeated calls, which means a reset has to come between
    // two counts.
    const int digits = DigitCount(comboCount);
    _letterXTextParent->SetLocalPosition(
        _letterXTextParent->LocalPosition() -
        Vector3{_letterXOffsetPerComboCountDigit * static_cast<float>(digits - 1), 0.0f, 0.0f});
    // A count of 1 or less shows the word alone, without the letter and the number.
    const bool withCount = comboCount > 1;
    _letterXTextParent->GetGameObject().SetActive(withCount);
    _comboCountTextParent->GetGameObject().SetActive(withCount);
    Vector3 word = _comboTextParent->LocalPosition();
    // With a count the word drops below the number's line; alone it sits in the middle of the
    // popup.
    word.y = withCount ? -0.271f : 0.0f;
    _comboTextParent->SetLocalPosition(word);
    // The number and its shadow are separate labels and must show the same text.
    for (engine::TextRenderer* label : _comboCountTexts)
        label->Text = std::to_string(comboCount);
}

engine::Sequence CalvixComboPopupController::StartShowPopupSequence(Action onComplete) {
    engine::Sequence* s = BeginShow(std::move(onComplete));
    if (!s)
        return Show();
    // Comes and goes by scale alone, so no alpha has to be restored for the next show; BeginShow
    // sets the scale back to zero anyway.
    s->AppendInterval(_showPopupSequenceStartDelay)
        .Append(
            ScaleTo(&GetTransform(), 1.0f, _showPopupSequenceScaleUpDuration).SetEase(engine::Ease::OutBack))
        .AppendInterval(_showPopupSequenceAfterScaleUpInterval)
        .Append(ScaleTo(&GetTransform(), 0.0f, _showPopupSequenceScaleDownDuration)
                    .SetEase(engine::Ease::InBack));
    return *s;
}

void CalvixComboPopupController::ResetMatchPopup() {
    // Undoes the shift made for the digits. The check covers a popup whose parts have not been
    // wired yet.
    if (_letterXTextParent)
        _letterXTextParent->SetLocalPosition(_initialLetterXTextParentLocalPosition);
    CalvixMatchPopup::ResetMatchPopup();
}

// ---- Best score --------------------------------------------------------------------------------------

void CalvixBestScorePopupController::RememberInitialPositions() {
    // Taken at build time, before a show has lifted the content.
    _initialContentParentLocalPosition = _contentParent->LocalPosition();
}

// Grows the popup, lets its content rise and shrinks it away again, 1.5 seconds in all. The times
// and sizes are fixed here, not taken from a variant.
engine::Sequence CalvixBestScorePopupController::StartShowPopupSequence(Action onComplete) {
    engine::Sequence* s = BeginShow(std::move(onComplete));
    if (!s)
        return Show();
    engine::Transform* content = _contentParent;
    // The target is measured from where the content is now. The show ends with the content still
    // raised, so without a reset the next one would rise from there and finish 0.4 higher. The
    // distance is in the popup's own scale: at 1.6 it covers 0.64 units of the parent's space.
    const Vector3 up = content->LocalPosition() + Vector3{0.0f, 0.4f, 0.0f};
    // Steps are inserted at absolute times because they overlap: growth runs from 0 to 0.3, the
    // rise from 0.25 to 1.25, and the shrinking from 1.25 to 1.5.
    s->Insert(0.0, ScaleTo(&GetTransform(), 1.6f, 0.3f).SetEase(engine::Ease::OutBack))
        .Insert(0.25, Tweens()
                          .To<Vector3>([content] { return content->LocalPosition(); },
                                       [content](Vector3 p) { content->SetLocalPosition(p); }, up, 1.0)
                          .SetEase(engine::Ease::OutBack))
        .Insert(1.25, ScaleTo(&GetTransform(), 0.0f, 0.25f).SetEase(engine::Ease::InBack));
    return *s;
}

void CalvixBestScorePopupController::ResetMatchPopup() {
    // Puts the content back down after the rise; a popup that has no content yet is skipped.
    if (_contentParent)
        _contentParent->SetLocalPosition(_initialContentParentLocalPosition);
    CalvixMatchPopup::ResetMatchPopup();
}

// ---- Pools -------------------------------------------------------------------------------------------

void CalvixFloatingPopupsView::Setup(engine::TweenManager& tweens) {
    _tweens = &tweens;
}

// Shared path of all popup spawns. It returns null when the kind has no pool or the pooled object
// lacks the expected component, so callers have to check the result.
template <class T> T* CalvixFloatingPopupsView::SpawnPopup(Kind kind, Vector3 position) {
    if (!_popupPools[kind])
        return nullptr;
    engine::GameObject& object =
        _popupPools[kind]->Spawn(position, engine::Quaternion::Identity(), _popupContainers[kind]);
    auto* popup = object.GetComponent<T>();
    if (!popup)
        return nullptr;
    // A pooled object can come back with the transform of its last show, often scaled to zero, so
    // all three parts are set afresh.
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(engine::Quaternion::Identity());
    object.GetTransform().SetLocalScale(Vector3::One());
    // Must happen before a show is started, because Tweens() throws without a manager.
    popup->SetTweens(_tweens);
    // The amount is 0 for the first popup, 1 for the next and so on, across all kinds, so that a
    // newer popup is raised further than the older ones still on screen.
    popup->IncreaseSortingOrder(_matchPopupIncreaseSortingOrderAmount);
    ++_matchPopupIncreaseSortingOrderAmount;
    return popup;
}

CalvixScorePopupController* CalvixFloatingPopupsView::SpawnScorePopup(engine::Vector2 position) {
    return SpawnPopup<CalvixScorePopupController>(Score, {position.x, position.y, 0.0f});
}
CalvixReactionPopupController* CalvixFloatingPopupsView::SpawnReactionPopup(engine::Vector2 position) {
    return SpawnPopup<CalvixReactionPopupController>(Reaction, {position.x, position.y, 0.0f});
}
CalvixComboPopupController* CalvixFloatingPopupsView::SpawnComboPopup(engine::Vector2 position) {
    return SpawnPopup<CalvixComboPopupController>(Combo, {position.x, position.y, 0.0f});
}
// The position argument is ignored: this popup has one fixed place, slightly above the centre
// line.
CalvixBestScorePopupController* CalvixFloatingPopupsView::SpawnBestScorePopup(engine::Vector2) {
    return SpawnPopup<CalvixBestScorePopupController>(BestScore, {0.0f, 0.9f, 0.0f});
}

// Spawns the burst that goes with a best score. It stays out of the popup count and the sorting
// amount, and the result is null without a pool or a spawner component.
Assets::Scripts::ParticleSpawner*
CalvixFloatingPopupsView::SpawnBestScorePopupParticle(engine::Vector2 position) {
    if (!_bestScoreParticlePool)
        return nullptr;
    const Vector3 at{position.x, position.y, 0.0f};
    engine::GameObject& object =
        _bestScoreParticlePool->Spawn(at, engine::Quaternion::Identity(), _bestScoreParticleContainer);
    object.GetTransform().SetLocalScale(Vector3::One() * 3.0f);
    auto* spawner = object.GetComponent<Assets::Scripts::ParticleSpawner>();
    // The spawner gets a plain pointer to the pool it came from; the view keeps ownership.
    if (spawner)
        spawner->SetPool(_bestScoreParticlePool.get());
    return spawner;
}

// The sorting amount may only start over when none of the pools has a popup out, as a new popup
// would otherwise be raised less than an older one still showing. Starting over also keeps draw
// orders from climbing for as long as the game runs.
void CalvixFloatingPopupsView::AfterPopupDespawn() {
    for (const auto& pool : _popupPools)
        if (pool && pool->SpawnedCount() > 0)
            return;
    _matchPopupIncreaseSortingOrderAmount = 0;
}

// The popup has to come from this same pool, and the pool must exist, since it is used without a
// check. The same holds for the other despawn methods.
void CalvixFloatingPopupsView::DespawnScorePopup(CalvixScorePopupController& popup) {
    _popupPools[Score]->Despawn(popup.GetGameObject());
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnReactionPopup(CalvixReactionPopupController& popup) {
    _popupPools[Reaction]->Despawn(popup.GetGameObject());
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnComboPopup(CalvixComboPopupController& popup) {
    _popupPools[Combo]->Despawn(popup.GetGameObject());
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnBestScorePopup(CalvixBestScorePopupController& popup) {
    _popupPools[BestScore]->Despawn(popup.GetGameObject());
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnBestScoreParticle(Assets::Scripts::ParticleSpawner& particle) {
    _bestScoreParticlePool->Despawn(particle.GetGameObject());
}
// Clears one kind only, so the sorting amount stays as it is while popups of another kind are
// still out.
void CalvixFloatingPopupsView::DespawnScorePopups() {
    _popupPools[Score]->DespawnAll();
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnReactionPopups() {
    _popupPools[Reaction]->DespawnAll();
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnComboPopups() {
    _popupPools[Combo]->DespawnAll();
    AfterPopupDespawn();
}
void CalvixFloatingPopupsView::DespawnBestScorePopups() {
    _popupPools[BestScore]->DespawnAll();
    AfterPopupDespawn();
}
// Clears the four popup kinds but leaves the best score particles, which have their own call.
void CalvixFloatingPopupsView::DespawnMatchPopups() {
    DespawnScorePopups();
    DespawnReactionPopups();
    DespawnComboPopups();
    DespawnBestScorePopups();
    _matchPopupIncreaseSortingOrderAmount = 0;
}
void CalvixFloatingPopupsView::DespawnBestScoreParticles() {
    _bestScoreParticlePool->DespawnAll();
}

// Counts popups that are out across the pools, particles excluded; a kind without a pool counts as
// zero.
std::size_t CalvixFloatingPopupsView::SpawnedPopupCount() const {
    std::size_t count = 0;
    for (const auto& pool : _popupPools)
        count += pool ? pool->SpawnedCount() : 0;
    return count;
}
std::size_t CalvixFloatingPopupsView::SpawnedParticleCount() const {
    return _bestScoreParticlePool ? _bestScoreParticlePool->SpawnedCount() : 0;
}

// Assembles the view in dependency order: tween manager, containers, then the pools that take
// those containers. Each template lambda builds a popup's object tree, and inside it root means
// the popup's own object, not this function's parameter.
CalvixFloatingPopupsView& BuildFloatingPopups(engine::GameObject& root, engine::TweenManager& tweens) {
    engine::GameObject& object = engine::GameObject::Create("FloatingPopups", &root);
    Assets::Scripts::Ui::AllowOverlap(object,
                                      "the score, reaction and best-score popups float over the board");
    auto& view = object.AddComponent<CalvixFloatingPopupsView>();
    view.Setup(tweens);
    // The order of these names has to match the pool indices used below and the values of Kind,
    // since spawning looks up pool and container with the same index.
    const char* const containers[4] = {"ScorePopups", "ReactionPopups", "ComboPopups", "BestScorePopups"};
    for (int i = 0; i < 4; ++i)
        view._popupContainers[i] = &Child(object, containers[i]);
    view._bestScoreParticleContainer = &Child(object, "BestScoreParticles");

    view._popupPools[0] = std::make_unique<engine::ObjectPool>(
        engine::Template(
            "ScorePopup",
            [](engine::GameObject& root) {
                engine::GameObject& parent = Child(root, "Score");
                auto& popup = root.AddComponent<CalvixScorePopupController>();
                popup._scoreParentTransform = &parent.GetTransform();
                popup._scoreText = &Label(parent, "ScoreText", "", 0.62f, Ui::Palette::Gold, {3.0f, 1.0f});
                // The label already has its final order here, which the stored offset depends on.
                popup.AddToSortingGroup(popup._scoreText);
                popup.RememberDefaultSortingOrder();
            }),
        view._popupContainers[0]);

    view._popupPools[1] = std::make_unique<engine::ObjectPool>(
        engine::Template(
            "ReactionPopup",
            [](engine::GameObject& root) {
                engine::GameObject& parent = Child(root, "Reaction");
                auto& popup = root.AddComponent<CalvixReactionPopupController>();
                popup._matchReactionParentTransform = &parent.GetTransform();
                auto background = [&parent](const char* name, engine::Vector2 size, Color tint,
                                            int order) -> engine::SpriteRenderer& {
                    auto& sprite = Child(parent, name).AddComponent<engine::SpriteRenderer>();
                    sprite.Size = size;
                    sprite.SetColor(tint);
                    sprite.SetSortingOrder(order);
                    return sprite;
                };
                // The first background is 0.2 larger each way than the second and drawn beneath
                // it, so it shows as a rim 0.1 wide on every side, with the text above both.
                popup._matchReactionBackground1 = &background(
                    "Background1", {3.2f, 1.0f}, Ui::Palette::Shadow.WithAlpha(1.0f), PopupSortingOrder);
                popup._matchReactionBackground2 =
                    &background("Background2", {3.0f, 0.8f}, Color::White(), PopupSortingOrder + 1);
                popup._matchReactionText =
                    &Label(parent, "ReactionText", "", 0.5f, Ui::Palette::Text, {3.0f, 0.8f});
                // Same order as the reaction texts, from a count of 2 up to 5.
                popup._backgroundSprites = {
                    engine::Sprite::RoundedRect("reaction-good", 0.4f, Ui::Palette::Primary),
                    engine::Sprite::RoundedRect("reaction-great", 0.4f, Ui::Palette::Secondary),
                    engine::Sprite::RoundedRect("reaction-excellent", 0.4f, Ui::Hex(0x8E44AD)),
                    engine::Sprite::RoundedRect("reaction-amazing", 0.4f, Ui::Palette::GoldDeep)};
                // The casts give the list one common pointer type, without which the loop could
                // not deduce it.
                for (engine::Renderer2D* r :
                     {static_cast<engine::Renderer2D*>(popup._matchReactionBackground1),
                      static_cast<engine::Renderer2D*>(popup._matchReactionBackground2),
                      static_cast<engine::Renderer2D*>(popup._matchReactionText)})
                    popup.AddToSortingGroup(r);
                popup.RememberDefaultSortingOrder();
            }),
        view._popupContainers[1]);

    view._popupPools[2] = std::make_unique<engine::ObjectPool>(
        engine::Template(
            "ComboPopup",
            [](engine::GameObject& root) {
                auto& popup = root.AddComponent<CalvixComboPopupController>();
                engine::GameObject& x = Child(root, "LetterX", {-0.45f, 0.42f, 0.0f});
                engine::GameObject& word = Child(root, "ComboText");
                engine::GameObject& count = Child(root, "ComboCount", {0.3f, 0.42f, 0.0f});
                popup._letterXTextParent = &x.GetTransform();
                popup._comboTextParent = &word.GetTransform();
                popup._comboCountTextParent = &count.GetTransform();
                auto& letter = Label(x, "X", "x", 0.45f, Ui::Palette::Star, {0.6f, 0.7f});
                auto& combo = Label(word, "Word", "COMBO", 0.55f, Ui::Palette::Gold, {3.0f, 0.8f});
                // Drawn at 71, one below the number, and shifted slightly right and down so that
                // it shows as a drop shadow.
                auto& shadow = Label(count, "CountShadow", "", 0.62f, Ui::Palette::TextDark, {1.6f, 0.8f},
                                     PopupSortingOrder + 1);
                shadow.GetTransform().SetLocalPosition({0.04f, -0.05f, 0.0f});
                auto& number = Label(count, "Count", "", 0.62f, Ui::Palette::Star, {1.6f, 0.8f});
                popup._comboCountTexts = {&shadow, &number};
                for (engine::Renderer2D* r :
                     {static_cast<engine::Renderer2D*>(&letter), static_cast<engine::Renderer2D*>(&combo),
                      static_cast<engine::Renderer2D*>(&shadow), static_cast<engine::Renderer2D*>(&number)})
                    popup.AddToSortingGroup(r);
                popup.RememberDefaultSortingOrder();
                // Called once the letter has its built position, because that is what a reset
                // restores.
                popup.RememberInitialPositions();
            }),
        view._popupContainers[2]);

    view._popupPools[3] = std::make_unique<engine::ObjectPool>(
        engine::Template("BestScorePopup",
                         [](engine::GameObject& root) {
                             auto& popup = root.AddComponent<CalvixBestScorePopupController>();
                             engine::GameObject& content = Child(root, "Content");
                             popup._contentParent = &content.GetTransform();
                             const char* const words[3] = {"NEW", "BEST", "SCORE!"};
                             for (int i = 0; i < 3; ++i) {
                                 // Stacks the three words 0.55 apart around the centre, at 0.55, 0
                                 // and -0.55. The middle one is larger and gold.
                                 engine::GameObject& parent = Child(
                                     content, words[i], {0.0f, 0.55f - 0.55f * static_cast<float>(i), 0.0f});
                                 popup._textParents[i] = &parent.GetTransform();
                                 popup.AddToSortingGroup(
                                     &Label(parent, "Text", words[i], i == 1 ? 0.6f : 0.42f,
                                            i == 1 ? Ui::Palette::Gold : Ui::Palette::Text, {3.0f, 0.7f}));
                             }
                             popup.RememberDefaultSortingOrder();
                             popup.RememberInitialPositions();
                         }),
        view._popupContainers[3]);

    view._bestScoreParticlePool = std::make_unique<engine::ObjectPool>(
        engine::Template("BestScoreParticle",
                         [](engine::GameObject& root) {
                             auto& system = root.AddComponent<engine::ParticleSystem>();
                             system.Burst = 24;
                             system.StartSpeed = 1.2f;
                             system.StartLifetime = 0.8f;
                             system.StartSize = 0.06f;
                             system.StartColor = Ui::Palette::Star;
                             // One below the lowest popup layer, so the burst stays behind the
                             // texts before any raising.
                             system.SetSortingOrder(PopupSortingOrder - 1);
                             root.AddComponent<Assets::Scripts::ParticleSpawner>().SetParticleSystem(&system);
                         }),
        view._bestScoreParticleContainer);
    return view;
}
} // namespace Assets::VornGames::Game::Scripts
