/*
 * Shows the tutorial on screen by turning presenter calls into tweens over a few stored values:
 * the hand's world point and scale, and the panel's world point. LateUpdate projects those points
 * through the camera onto the screen canvas every frame, so the tweens work in board space and
 * leave the nodes' positions alone. Blocks are lifted out of the veil by moving their sprites to
 * another sorting layer, and the lifted handles are remembered so that their lights can be dimmed.
 * BuildTutorialView has to wire every part before the panel or hand calls are used, since these
 * use the part pointers unchecked.
 */
#include "board/CalvixGameplayTutorialView.h"

#include "board/CalvixGameplayBlockController.h"
#include "board/CalvixGameplayBoardView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"

#include <algorithm>
#include <cmath>

namespace Assets::VornGames::Game::Scripts {
namespace {
namespace Ui = ::Assets::Scripts::Ui;
using engine::Vector2;

// The veil draws over every block part (orders up to 12) on the default layer.
constexpr int VeilSortingOrder = 40;
// A lifted block's light at rest: its scale and how bright it is there.
constexpr float MaskRestScale = 1.35f;
constexpr float MaskLightAlpha = 0.2f;

Ui::Place PlaceAt(Vector2 pivot, Vector2 position, Vector2 size) {
    Ui::Place place;
    place.pivot = pivot;
    place.position = position;
    place.size = size;
    return place;
}

// A pointing hand drawn from the look's panels: the fingertip sits on the node's pivot, where the touch
// ring is.
void BuildHand(engine::GameObject& hand) {
    // The parts are laid out from the node's pivot, with y pointing up. The finger is 62 wide and
    // hangs from y 6 down to -144, so its tip stands just above the ring's centre. The palm covers
    // x -41 to 109 from y -96 down, and the thumb ends at x -30, which tucks 11 units of it under
    // the palm's left edge area. Moving one part means moving the others with it, or the tip
    // leaves the pivot that gets placed on the target.
    const Ui::PanelStyle skin{engine::Color::White(), Ui::Palette::TextDark, 7.0f, 30.0f,
                              {6.0f, -10.0f},         Ui::Palette::Shadow};
    Ui::Icon(hand, PlaceAt({0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}), engine::IconShape::Ring,
             Ui::Palette::Star);
    Ui::Panel(hand, PlaceAt({0.5f, 1.0f}, {34.0f, -96.0f}, {150.0f, 140.0f}), skin)
        .GetGameObject()
        .SetName("Palm");
    Ui::Panel(hand, PlaceAt({1.0f, 1.0f}, {-30.0f, -110.0f}, {64.0f, 46.0f}), skin)
        .GetGameObject()
        .SetName("Thumb");
    Ui::Panel(hand, PlaceAt({0.5f, 1.0f}, {0.0f, 6.0f}, {62.0f, 150.0f}), skin)
        .GetGameObject()
        .SetName("Finger");
    // The hand only shows the way: a press where it points reaches the button or block under it.
    hand.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
}
} // namespace

// Keeps plain pointers and owns none of the three, so they must outlive the view's use of them.
// Block and placement calls do nothing while the board or camera is unset, but starting any fade
// or hand loop needs the tween manager to be here already.
void CalvixGameplayTutorialView::Setup(CalvixGameplayBoardView& board, engine::Camera& camera,
                                       engine::TweenManager& tweens) {
    _board = &board;
    _camera = &camera;
    _tweens = &tweens;
}

// ---- Veil and blocks -----------------------------------------------------------------------------------

void CalvixGameplayTutorialView::SetTutorialMaskStatus(bool status) {
    if (_tutorialMaskTransform)
        _tutorialMaskTransform->SetActive(status);
}

bool CalvixGameplayTutorialView::IsMaskShown() const {
    return _tutorialMaskTransform && _tutorialMaskTransform->ActiveSelf();
}

// A handle without a view on the board is ignored. Otherwise the block is first taken out of the
// lifted list and then added again only when active, so lifting the same block twice leaves one
// entry and one light update per frame.
void CalvixGameplayTutorialView::ActivateBlockMask(CalvixBlockHandle block, bool active) {
    CalvixGameplayBlockController* view = _board ? _board->ViewOf(block) : nullptr;
    if (!view)
        return;
    view->ActivateMask(active);
    std::erase(_lifted, block);
    if (!active) {
        ResetSortingLayers(block);
        return;
    }
    _lifted.push_back(block);
    view->SetBlockSpriteSortingLayer(LiftedLayer);
    view->SetBlockNumberTextSortingLayer(LiftedLayer);
    view->SetGlowRendererSortingLayer(LiftedLayer);
    view->SetLineRendererSortingLayer(LiftedLayer);
    // The outline and crown are set directly on their sprites. Any part added to this group also
    // needs its way back in ResetSortingLayers, or it would stay above the veil after the step.
    view->_outlineSprite->SetSortingLayerName(LiftedLayer);
    view->_crownSprite->SetSortingLayerName(LiftedLayer);
}

// Puts the sorting back without touching the block's own mask or the lifted list. To end a lift
// completely, call ActivateBlockMask with false, which does those two things and then comes here.
void CalvixGameplayTutorialView::ResetSortingLayers(CalvixBlockHandle block) {
    CalvixGameplayBlockController* view = _board ? _board->ViewOf(block) : nullptr;
    if (!view)
        return;
    view->ResetSortingLayers();
    view->ResetSortingOrders();
    view->_outlineSprite->SetSortingLayerName("Default");
    view->_crownSprite->SetSortingLayerName("Default");
}

void CalvixGameplayTutorialView::ShowCrown(CalvixBlockHandle block) {
    if (CalvixGameplayBlockController* view = _board ? _board->ViewOf(block) : nullptr)
        view->ShowMaxReachTierUI();
}

// ---- Panel -------------------------------------------------------------------------------------------

void CalvixGameplayTutorialView::SetTutorialPanel(const std::string& title, const std::string& description,
                                                  engine::Vector2 anchoredPosition) {
    // Despite the parameter's name, the position is used as a world point and goes through the
    // camera in PlaceOverWorld; it is not an offset on the canvas.
    _panelWorld = anchoredPosition;
    SetTutorialTexts(title, description);
    _tutorialCanvasRectTransform->GetGameObject().SetActive(true);
    _tutorialTitleText->GetGameObject().SetActive(true);
    _tutorialDescriptionText->GetGameObject().SetActive(true);
    _tutorialCanvasCanvasGroup->SetAlpha(0.0f);
    _tutorialDescriptionCanvasGroup->SetAlpha(0.0f);
    // Placed at once rather than at the next LateUpdate, so the panel does not stand at its
    // previous place in the meantime.
    PlaceOverWorld();
}

void CalvixGameplayTutorialView::SetTutorialTexts(const std::string& title, const std::string& description) {
    _tutorialTitleText->SetText(title);
    _tutorialDescriptionText->SetText(description);
}

// The tween holds the raw group pointer. Both callers put it in a sequence linked to this object's
// life token, and the groups sit on nodes below this object, so a fade is not left running on a
// group that is gone.
engine::Tween CalvixGameplayTutorialView::PanelAlphaTo(engine::CanvasGroup* group, float alpha,
                                                       float duration) {
    return _tweens
        ->To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                    duration)
        .SetEase(engine::Ease::Linear);
}

// On the timeline the panel fades from 0.15 to 0.40 s and the description from 0.55 to 0.90 s, so
// the title can be read first. A restart kills only an earlier show; a hide that is still waiting
// keeps running until ResetTutorialUI or another hide stops it.
void CalvixGameplayTutorialView::StartTutorialCanvasShowSequence() {
    _tutorialCanvasShowSequence.Kill();
    _tutorialCanvasShowSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    _tutorialCanvasShowSequence.AppendInterval(0.15)
        .Append(PanelAlphaTo(_tutorialCanvasCanvasGroup, 1.0f, 0.25f))
        .AppendInterval(0.15)
        .Append(PanelAlphaTo(_tutorialDescriptionCanvasGroup, 1.0f, 0.35f));
}

// Fades only the panel's group. The panel object stays active and the description's own alpha
// keeps its value, so HideTutorialUI is still what switches the parts off.
void CalvixGameplayTutorialView::StartTutorialCanvasHideSequence(float delay) {
    _tutorialCanvasHideSequence.Kill();
    _tutorialCanvasHideSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    _tutorialCanvasHideSequence.AppendInterval(delay).Append(
        PanelAlphaTo(_tutorialCanvasCanvasGroup, 0.0f, 0.4f));
}

// Because the fades are killed without being completed, the panel stays at whatever alpha it had
// reached.
void CalvixGameplayTutorialView::ResetTutorialUI() {
    _tutorialCanvasShowSequence.Kill();
    _tutorialCanvasHideSequence.Kill();
    StopTutorialHand();
}

void CalvixGameplayTutorialView::HideTutorialUI() {
    // The fades must stop before the alphas are zeroed, or a running one would write its own value
    // over the 0 on its next step.
    ResetTutorialUI();
    _tutorialCanvasRectTransform->GetGameObject().SetActive(false);
    _tutorialTitleText->GetGameObject().SetActive(false);
    _tutorialDescriptionText->GetGameObject().SetActive(false);
    _tutorialCanvasCanvasGroup->SetAlpha(0.0f);
    _tutorialDescriptionCanvasGroup->SetAlpha(0.0f);
}

// Tells whether the object is active, not whether it can be seen: it is already true at alpha 0
// before the show fade, and still true after a hide fade has ended. PanelAlpha gives the visible
// part of the answer.
bool CalvixGameplayTutorialView::IsPanelShown() const {
    return _tutorialCanvasRectTransform->GetGameObject().ActiveSelf();
}
float CalvixGameplayTutorialView::PanelAlpha() const {
    return _tutorialCanvasCanvasGroup->Alpha();
}
float CalvixGameplayTutorialView::DescriptionAlpha() const {
    return _tutorialDescriptionCanvasGroup->Alpha();
}
const std::string& CalvixGameplayTutorialView::Title() const {
    return _tutorialTitleText->Text();
}
const std::string& CalvixGameplayTutorialView::Description() const {
    return _tutorialDescriptionText->Text();
}

// ---- Hand --------------------------------------------------------------------------------------------

void CalvixGameplayTutorialView::SetHandShown(bool shown) {
    _tutorialHandTransform->SetActive(shown);
}

bool CalvixGameplayTutorialView::IsHandShown() const {
    return _tutorialHandTransform->ActiveSelf();
}

void CalvixGameplayTutorialView::StopTutorialHand() {
    _tutorialHandSequence.Kill();
    SetHandShown(false);
}

// Moves the stored world point, and PlaceOverWorld carries it to the node. The hand therefore
// stays on its board position even when the camera moves during the tween.
engine::Tween CalvixGameplayTutorialView::HandMoveTo(Vector3 position, float duration) {
    return _tweens->To<Vector3>([this] { return _handWorld; }, [this](Vector3 p) { _handWorld = p; },
                                position, duration);
}

engine::Tween CalvixGameplayTutorialView::HandScaleTo(float scale, float duration) {
    return _tweens->To<float>([this] { return _handScale; }, [this](float s) { _handScale = s; }, scale,
                              duration);
}

// One press takes a second and ends at the rest scale it began from, so presses can be chained or
// looped without a jump in size.
void CalvixGameplayTutorialView::AppendPress(engine::Sequence& sequence) {
    sequence.Append(HandScaleTo(HandPressedScale, 0.5f)).Append(HandScaleTo(HandRestScale, 0.5f));
}

void CalvixGameplayTutorialView::PlaceHand(Vector3 position, bool completeRunning) {
    // The old loop is ended before the values are written, since completing it may still change
    // the hand's point, scale or visibility. What follows then has the last word.
    _tutorialHandSequence.Kill(completeRunning);
    _handWorld = position;
    _handScale = HandRestScale;
    SetHandShown(false);
}

// The same member holds first the waiting sequence and then the loop that replaces it, so a single
// Kill reaches whichever is current. The hand stays hidden during the wait, because PlaceHand hid
// it and only the loop's first callback shows it.
void CalvixGameplayTutorialView::StartHandLoopAfter(float delay,
                                                    std::function<void(engine::Sequence&)> build) {
    auto start = [this, build = std::move(build)] {
        _tutorialHandSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
        _tutorialHandSequence.AppendCallback([this] { SetHandShown(true); });
        build(_tutorialHandSequence);
        _tutorialHandSequence.SetLoops(-1).OnComplete([this] { SetHandShown(false); });
    };
    // The wait before the first press is not part of the loop; the kill of a pending start stops it too.
    _tutorialHandSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    _tutorialHandSequence.AppendInterval(delay).AppendCallback(std::move(start));
}

void CalvixGameplayTutorialView::StartTutorialHandSequence(const std::vector<Vector3>& positions,
                                                           float moveDuration) {
    // The previous loop is stopped even when the list is empty; in that case no new one starts.
    _tutorialHandSequence.Kill();
    if (positions.empty())
        return;
    _handWorld = positions.front();
    float length = 0.0f;
    for (std::size_t i = 1; i < positions.size(); ++i)
        length += (positions[i] - positions[i - 1]).Magnitude();

    _tutorialHandSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    engine::Sequence& s = _tutorialHandSequence;
    const Vector3 first = positions.front();
    // Each pass ends with the hand on the last block, so the next one has to put it back on the
    // first before showing it. The point is captured by value, as the loop outlives this call and
    // may outlive the caller's list.
    s.AppendInterval(0.5).AppendCallback([this, first] {
        _handWorld = first;
        SetHandShown(true);
    });
    // The hand keeps one speed along the chain: each stretch takes its share of the time.
    for (std::size_t i = 1; i < positions.size(); ++i) {
        // With stretches of length 1 and 2 and a moveDuration of 1.5, the shares are 1/3 and 2/3,
        // giving 0.5 s and 1.0 s. When all points coincide the length is 0, and equal shares avoid
        // dividing by it.
        const float share = length > 0.0f ? (positions[i] - positions[i - 1]).Magnitude() / length
                                          : 1.0f / static_cast<float>(positions.size() - 1);
        s.Append(HandMoveTo(positions[i], moveDuration * share).SetEase(engine::Ease::Linear));
    }
    // A single position has no stretch to travel, so the hand rests there for the same time. A
    // pass thus lasts moveDuration plus 1.4 s whatever the number of points.
    if (positions.size() == 1)
        s.AppendInterval(moveDuration);
    s.AppendInterval(0.1).AppendCallback([this] { SetHandShown(false); }).AppendInterval(0.8).SetLoops(-1);
}

void CalvixGameplayTutorialView::StartTutorialClickHand(Vector3 position, float delay) {
    PlaceHand(position, true);
    StartHandLoopAfter(delay, [this](engine::Sequence& s) { AppendPress(s); });
}

void CalvixGameplayTutorialView::StartTutorialSwapHand(Vector3 first, Vector3 between, float delay) {
    PlaceHand(first, true);
    // A pass is press, move, press, move back: 1 + 0.3 + 1 + 0.3 = 2.6 s. The return to the first
    // block makes the loop close without a jump. The points are copied because this runs only
    // after the delay.
    StartHandLoopAfter(delay, [this, first, between](engine::Sequence& s) {
        AppendPress(s);
        s.Append(HandMoveTo(between, 0.3f));
        AppendPress(s);
        s.Append(HandMoveTo(first, 0.3f));
    });
}

// ---- Placement ---------------------------------------------------------------------------------------

void CalvixGameplayTutorialView::LateUpdate() {
    PlaceOverWorld();
    FadeBlockLights();
}

// Runs every frame over the lifted blocks and skips those whose view or mask is gone, so a handle
// left in the list after its block was removed does no harm here.
void CalvixGameplayTutorialView::FadeBlockLights() {
    for (CalvixBlockHandle block : _lifted) {
        CalvixGameplayBlockController* view = _board ? _board->ViewOf(block) : nullptr;
        auto* light =
            view && view->_maskObject ? view->_maskObject->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!light)
            continue;
        // The floor keeps the division below finite if the mask's scale reaches 0.
        const float scale = std::max(view->_maskObject->GetTransform().LocalScale().x, 1e-3f);
        // Brightness follows the inverse of the light's area. At scale 20 the factor is about
        // 0.005, at 2.7 it is 0.25 (alpha 0.05), and at 1.35 it is 1 (alpha 0.2). The cap holds it
        // at 1 for smaller scales.
        const float closing = std::min(1.0f, (MaskRestScale / scale) * (MaskRestScale / scale));
        light->SetColor(light->GetColor().WithAlpha(MaskLightAlpha * closing));
    }
}

void CalvixGameplayTutorialView::PlaceOverWorld() {
    if (!_camera)
        return;
    // The screen point is used directly as the node's position with z set to 0, which leaves the
    // camera's depth out of the canvas. The hand's scale is applied here too, so a change to the
    // stored scale shows only after this has run.
    const Vector3 hand = _camera->WorldToScreenPoint(_handWorld);
    _tutorialHandTransform->GetTransform().SetPosition({hand.x, hand.y, 0.0f});
    _tutorialHandTransform->GetTransform().SetLocalScale({_handScale, _handScale, 1.0f});
    const Vector3 panel = _camera->WorldToScreenPoint({_panelWorld.x, _panelWorld.y, 0.0f});
    _tutorialCanvasRectTransform->GetTransform().SetPosition({panel.x, panel.y, 0.0f});
}

CalvixGameplayTutorialView& BuildTutorialView(engine::GameObject& root, CalvixGameplayBoardView& board,
                                              engine::Camera& camera, engine::TweenManager& tweens) {
    engine::GameObject& viewObject = engine::GameObject::Create("Tutorial", &root);
    auto& view = viewObject.AddComponent<CalvixGameplayTutorialView>();
    view.Setup(board, camera, tweens);

    engine::GameObject& veil = engine::GameObject::Create("TutorialMask", &viewObject);
    auto& veilSprite = veil.AddComponent<engine::SpriteRenderer>();
    veilSprite.SetSprite(engine::Sprite::Box("tutorial-veil"));
    veilSprite.Size = {80.0f, 120.0f};
    veilSprite.SetColor(Ui::Palette::Overlay);
    veilSprite.SetSortingOrder(VeilSortingOrder);
    view._tutorialMaskTransform = &veil;

    Ui::ScreenCanvas screen =
        Ui::MakeScreenCanvas("TutorialCanvas", CalvixGameplayTutorialView::CanvasSortingOrder, &viewObject);
    // On the layer of the lifted power-up button, so that the hand points over it.
    screen.canvas->SetSortingLayerName("UI");
    engine::GameObject& area = screen.safeArea->GetGameObject();

    engine::GameObject& panel = Ui::Node(area, "TutorialPanel", Ui::Place::Center({940.0f, 330.0f}));
    view._tutorialCanvasCanvasGroup = &panel.AddComponent<engine::CanvasGroup>();
    view._tutorialCanvasRectTransform = panel.GetComponent<engine::RectTransform>();
    Ui::Panel(panel, Ui::Place::Fill());
    view._tutorialTitleText = &Ui::Text(panel, Ui::Place::Band(110.0f, 40.0f), "", Ui::TextStyle::Title());
    // The description gets a node and group of its own so that it can fade in later than the
    // title, which has only the panel's group.
    engine::GameObject& description = Ui::Node(panel, "Description", Ui::Place::Band(150.0f, 150.0f));
    view._tutorialDescriptionCanvasGroup = &description.AddComponent<engine::CanvasGroup>();
    view._tutorialDescriptionText = &Ui::Text(description, Ui::Place::Fill(20.0f), "", Ui::TextStyle::Body());

    engine::GameObject& hand = Ui::Node(area, "TutorialHand", Ui::Place::Center({200.0f, 200.0f}));
    BuildHand(hand);
    Ui::AllowOverlap(hand, "the hand points at the block or the button to tap");
    view._tutorialHandTransform = &hand;

    // Has to come after all parts are wired, since it reaches the panel, both texts, both groups
    // and the hand.
    view.HideTutorialUI();
    view.SetTutorialMaskStatus(false);
    return view;
}
} // namespace Assets::VornGames::Game::Scripts
