/*
 * Darkens the screen around one armed power-up button and leaves a window over the board when
 * asked. BuildBlackout creates the canvas, the four dark bands, the mask object and the board's
 * dark sprite; since the show, hide and query methods use these without a null check, it has to
 * run first. SetPowerUpButton and SetInformationPanel then register what is to be lifted over the
 * dark. ShowBlackout lifts the button, switches the parts on and lays out the bands, LateUpdate
 * keeps the bands in place while they are up, and HideBlackout undoes it. Which parts are shown is
 * kept in the objects' own active flags.
 */
#include "board/CalvixBlackoutPowerUpController.h"

#include "board/CalvixGameplayLevelGeneratorController.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics2D.h"
#include "engine/world/Renderer2D.h"
#include "framework/ui/IntendedOverlap.h"
#include "framework/ui/ViewLayout.h"

#include <algorithm>

namespace Assets::VornGames::Game::Scripts {
namespace {
namespace Ui = ::Assets::Scripts::Ui;
using engine::Vector2;

// The board's dark sprite lies over the cells and under the blocks.
constexpr int BoardBlackoutSortingOrder = 2;
// The glow sits right under its lifted button.
constexpr int GlowSortingOrder = CalvixBlackoutPowerUpController::LiftedButtonSortingOrder - 1;

// With no size delta and no offset the band's rectangle is exactly its anchor rectangle, so min
// and max are plain fractions of the parent and hold at any screen size.
void SetAnchors(engine::Image* band, Vector2 min, Vector2 max) {
    engine::RectTransform& rect = band->GetRectTransform();
    rect.SetAnchors(min, max);
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
}

// Override sorting comes with the layer and order because a nested canvas otherwise sorts with its
// parent and the two values would have no effect.
void Lift(engine::Canvas& canvas, int order) {
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(CalvixBlackoutPowerUpController::LiftedButtonSortingLayer);
    canvas.SetSortingOrder(order);
}
} // namespace

// Slot of a type in _buttons and _glows. Any other type gives -1, which has to be ruled out before
// either array is indexed.
int CalvixBlackoutPowerUpController::Index(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::Type1:
        return 0;
    case PowerUpTypes::Type2:
        return 1;
    case PowerUpTypes::Type3:
        return 2;
    default:
        return -1;
    }
}

// Keeps only the addresses, so the camera and the generator must live as long as the window may
// still be laid out.
void CalvixBlackoutPowerUpController::Setup(engine::Camera& camera,
                                            const CalvixGameplayLevelGeneratorController& generator) {
    _camera = &camera;
    _generator = &generator;
}

// Registers the button of one type and builds its hidden glow; types without a slot are ignored. A
// null button empties the slot, and a button with no RectTransform or no parent is kept but gets
// no glow.
void CalvixBlackoutPowerUpController::SetPowerUpButton(PowerUpTypes type, engine::GameObject* button) {
    const int index = Index(type);
    if (index < 0)
        return;
    // Registering a type a second time would otherwise leave the earlier glow behind in the scene.
    if (engine::GameObject* old = _glows[index].Get())
        engine::Destroy(*old);
    _buttons[index] = button;
    _glows[index] = nullptr;
    // The light rings the button's face: in a slot that also holds the power-up's name, the slot's own
    // button, so that the name stays on the dark.
    const engine::Button* face = button ? button->GetComponentInChildren<engine::Button>(true) : nullptr;
    // With no Button component inside, the registered object itself is ringed.
    engine::GameObject* ringed = face ? &face->GetGameObject() : button;
    auto* rect = ringed ? ringed->GetComponent<engine::RectTransform>() : nullptr;
    engine::Transform* parent = rect ? rect->GetTransform().Parent() : nullptr;
    if (!parent)
        return;
    // A soft gold light just larger than the face, in its place, drawn right under it once lifted.
    const float margin = 20.0f;
    Ui::Place place;
    place.anchorMin = rect->AnchorMin();
    place.anchorMax = rect->AnchorMax();
    place.pivot = rect->Pivot();
    // The same centre as the button, whatever its pivot.
    place.position =
        rect->AnchoredPosition() - Vector2{(0.5f - place.pivot.x) * margin, (0.5f - place.pivot.y) * margin};
    // The glow is 20 units larger each way, and growth spreads from the pivot. With pivot x = 0
    // all of it would go right, so the position above moves left by (0.5 - 0) * 20 = 10, leaving
    // 10 on either side; with a centred pivot the shift is 0.
    place.size = rect->SizeDelta() + Vector2{margin, margin};
    engine::GameObject& glow = Ui::Node(parent->GetGameObject(), "IndicatorGlow", place);
    Ui::AllowOverlap(glow, "the glow rings the armed power-up");
    glow.GetTransform().SetLocalScale(ringed->GetTransform().LocalScale());
    // The panel is no raycast target, so the light around the button takes no touches.
    Ui::Panel(
        glow, Ui::Place::Fill(),
        {Ui::Palette::Gold.WithAlpha(0.55f), Ui::Palette::Gold, 0.0f, 999.0f, {0.0f, 0.0f}, {0, 0, 0, 0}})
        .RaycastTarget = false;
    Lift(glow.AddComponent<engine::Canvas>(), GlowSortingOrder);
    glow.SetActive(false);
    _glows[index] = &glow;
}

void CalvixBlackoutPowerUpController::SetInformationPanel(engine::GameObject* panel,
                                                          std::function<void(PowerUpTypes)> fill) {
    // The fill callback may be empty; ShowBlackout tests it before the call.
    _powerUpInformationUI = panel;
    _fillInformation = std::move(fill);
    // The panel names the armed power-up over the dark, like its button.
    if (panel != nullptr) {
        auto* canvas = panel->GetComponent<engine::Canvas>();
        Lift(canvas != nullptr ? *canvas : panel->AddComponent<engine::Canvas>(), LiftedButtonSortingOrder);
    }
}

// Despite its name, withBoardBlackout only decides whether the mask is switched on, which opens
// the window in the bands; the board's dark sprite comes on either way. A tutorial gets neither
// the fill callback nor the panel. Otherwise the callback runs even when the button could not be
// lifted or showInformation is false.
void CalvixBlackoutPowerUpController::ShowBlackout(PowerUpTypes powerUpType, bool withBoardBlackout,
                                                   bool isForTutorial, bool showInformation) {
    if (AddBlackoutComponentsToPowerUpRectTransform(powerUpType)) {
        // Index cannot be -1 here: the lift returns true only for a type with a slot.
        if (engine::GameObject* glow = _glows[Index(powerUpType)].Get())
            glow->SetActive(true);
        _blocker->SetActive(true);
        if (withBoardBlackout)
            _boardMask->SetActive(true);
        _boardBlackout->SetActive(true);
        // Comes after the mask is switched on, because the layout reads the mask's active flag to
        // choose between a window and full cover.
        LayOutBlocker();
    }
    if (isForTutorial)
        return;
    if (_fillInformation)
        _fillInformation(powerUpType);
    if (engine::GameObject* panel = _powerUpInformationUI.Get(); panel && showInformation)
        panel->SetActive(true);
}

// The type must be the one that was shown, since only its button is lowered and only its glow goes
// out; the shared parts go off for any type.
void CalvixBlackoutPowerUpController::HideBlackout(PowerUpTypes powerUpType) {
    RemoveBlackoutComponentsFromPowerUpRectTransform(powerUpType);
    if (const int index = Index(powerUpType); index >= 0)
        if (engine::GameObject* glow = _glows[index].Get())
            glow->SetActive(false);
    _blocker->SetActive(false);
    _boardBlackout->SetActive(false);
    _boardMask->SetActive(false);
    if (engine::GameObject* panel = _powerUpInformationUI.Get())
        panel->SetActive(false);
}

// Returns false when the type has no slot, or its button is gone or has no RectTransform. An
// existing canvas or collider is reused, so showing the same type twice adds no second one.
bool CalvixBlackoutPowerUpController::AddBlackoutComponentsToPowerUpRectTransform(PowerUpTypes powerUpType) {
    const int index = Index(powerUpType);
    engine::GameObject* button = index >= 0 ? _buttons[index].Get() : nullptr;
    if (!button || !button->GetComponent<engine::RectTransform>()) {
        RemoveBlackoutComponentsFromPowerUpRectTransform(powerUpType);
        return false;
    }
    // Its own canvas draws and hits the button as one unit above the blocker.
    auto* canvas = button->GetComponent<engine::Canvas>();
    if (!canvas)
        canvas = &button->AddComponent<engine::Canvas>();
    auto* collider = button->GetComponent<engine::BoxCollider2D>();
    if (!collider)
        collider = &button->AddComponent<engine::BoxCollider2D>();
    Lift(*canvas, LiftedButtonSortingOrder);
    // A fixed size in the button's own units, whatever the size of its rectangle.
    collider->Size = {150.0f, 150.0f};
    return true;
}

void CalvixBlackoutPowerUpController::RemoveBlackoutComponentsFromPowerUpRectTransform(
    PowerUpTypes powerUpType) {
    const int index = Index(powerUpType);
    engine::GameObject* button = index >= 0 ? _buttons[index].Get() : nullptr;
    if (!button)
        return;
    if (auto* collider = button->GetComponent<engine::BoxCollider2D>())
        engine::Destroy(*collider);
    if (auto* canvas = button->GetComponent<engine::Canvas>())
        engine::Destroy(*canvas);
}

bool CalvixBlackoutPowerUpController::IsBlockerShown() const {
    return _blocker->ActiveSelf();
}
bool CalvixBlackoutPowerUpController::IsBoardBlackoutShown() const {
    return _boardBlackout->ActiveSelf();
}
bool CalvixBlackoutPowerUpController::IsBoardMaskShown() const {
    return _boardMask->ActiveSelf();
}
bool CalvixBlackoutPowerUpController::IsGlowShown(PowerUpTypes type) const {
    const int index = Index(type);
    const engine::GameObject* glow = index >= 0 ? _glows[index].Get() : nullptr;
    return glow && glow->ActiveSelf();
}
// A canvas alone is not enough: it must override sorting and have exactly the lifted order.
bool CalvixBlackoutPowerUpController::IsButtonLifted(PowerUpTypes type) const {
    const int index = Index(type);
    const engine::GameObject* button = index >= 0 ? _buttons[index].Get() : nullptr;
    const auto* canvas = button ? button->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->OverrideSorting() && canvas->SortingOrder() == LiftedButtonSortingOrder;
}

// Laid out anew each frame while shown, so the window follows a change of the camera, the board's
// layout or the screen's size.
void CalvixBlackoutPowerUpController::LateUpdate() {
    if (_blocker->ActiveSelf())
        LayOutBlocker();
}

void CalvixBlackoutPowerUpController::LayOutBlocker() {
    // Four bands around the board's window; without the window the first band covers the screen.
    Vector2 min{0.0f, 0.0f}, max{0.0f, 0.0f};
    if (_boardMask->ActiveSelf() && _camera && _generator) {
        const CalvixBoardLayout& layout = _generator->GetLayout();
        // BackgroundPosition is the window's centre, so half the mask's scale either way gives two
        // opposite corners: a scale of 8 x 8 around (0, 0) runs from (-4, -4) to (4, 4).
        const Vector3 half{layout.MaskScale.x * 0.5f, layout.MaskScale.y * 0.5f, 0.0f};
        const Vector3 a = _camera->WorldToScreenPoint(layout.BackgroundPosition - half);
        const Vector3 b = _camera->WorldToScreenPoint(layout.BackgroundPosition + half);
        const engine::Rect screen = _blocker->GetComponent<engine::RectTransform>()
                                        ->GetCanvas()
                                        ->RootCanvas()
                                        .GetComponent<engine::RectTransform>()
                                        ->WorldBounds();
        // Guards the divisions below; a root canvas without an area keeps min and max at zero and
        // ends in full cover.
        if (screen.width > 0.0f && screen.height > 0.0f) {
            // Turns screen points into fractions of the root canvas: on a canvas from x = 0 with a
            // width of 720, a corner at 72 becomes 0.1. The clamp cuts a window that reaches past
            // the edge.
            min = {std::clamp((a.x - screen.x) / screen.width, 0.0f, 1.0f),
                   std::clamp((a.y - screen.y) / screen.height, 0.0f, 1.0f)};
            max = {std::clamp((b.x - screen.x) / screen.width, 0.0f, 1.0f),
                   std::clamp((b.y - screen.y) / screen.height, 0.0f, 1.0f)};
        }
    }
    // Also taken when the window has no area, for instance when it lies wholly off the screen. The
    // other three bands shrink to a point in the corner, so nothing is darkened twice.
    if (max.x <= min.x || max.y <= min.y) {
        SetAnchors(_blockerBands[0], {0.0f, 0.0f}, {1.0f, 1.0f});
        for (int i = 1; i < 4; ++i)
            SetAnchors(_blockerBands[i], {0.0f, 0.0f}, {0.0f, 0.0f});
        return;
    }
    // The first two bands span the full width and the last two fill only the window's height, so
    // none overlap and the dark stays even. For a window from (0.1, 0.3) to (0.9, 0.8): below 0 to
    // 0.3, above 0.8 to 1, left 0 to 0.1 and right 0.9 to 1.
    SetAnchors(_blockerBands[0], {0.0f, 0.0f}, {1.0f, min.y});
    SetAnchors(_blockerBands[1], {0.0f, max.y}, {1.0f, 1.0f});
    SetAnchors(_blockerBands[2], {0.0f, min.y}, {min.x, max.y});
    SetAnchors(_blockerBands[3], {max.x, min.y}, {1.0f, max.y});
}

void CalvixBlackoutPowerUpController::OnDestroy() {
    engine::Console::Log(GetGameObject().Name() + " was destroyed");
}

// The component sits on the new canvas under root, while blackOut stays the caller's object and is
// only given a sprite and switched off. Everything starts hidden.
CalvixBlackoutPowerUpController& BuildBlackout(engine::GameObject& root, engine::GameObject& blackOut,
                                               engine::Camera& camera,
                                               const CalvixGameplayLevelGeneratorController& generator) {
    Ui::ScreenCanvas screen =
        Ui::MakeScreenCanvas("BlackoutCanvas", CalvixBlackoutPowerUpController::BlockerSortingOrder, &root);
    auto& blackout = screen.canvas->GetGameObject().AddComponent<CalvixBlackoutPowerUpController>();
    blackout.Setup(camera, generator);

    engine::GameObject& blocker = Ui::Node(screen.canvas->GetGameObject(), "Blocker", Ui::Place::Fill());
    // The loop variable is a reference to the pointer, so each pass fills an entry of
    // _blockerBands itself.
    for (engine::Image*& band : blackout._blockerBands) {
        band = &Ui::Node(blocker, "Band", Ui::Place::Fill()).AddComponent<engine::Image>();
        band->SetColor(Ui::Palette::Overlay);
        band->RaycastTarget = true;
    }
    blocker.SetActive(false);
    Ui::AllowOverlap(blocker, "the black-out dims everything but the board and the armed power-up");
    blackout._blocker = &blocker;
    // Gets no graphic here; its active flag is what tells LayOutBlocker to leave the window open.
    engine::GameObject& mask = engine::GameObject::Create("BoardMask", &screen.canvas->GetGameObject());
    mask.SetActive(false);
    blackout._boardMask = &mask;

    // The board's black-out object is scaled by the board's layout; its sprite is one twentieth of a unit.
    auto* sprite = blackOut.GetComponent<engine::SpriteRenderer>();
    if (!sprite)
        sprite = &blackOut.AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Box("board-blackout"));
    sprite->Size = {0.05f, 0.05f};
    sprite->SetColor(Ui::Palette::Overlay.WithAlpha(0.55f));
    sprite->SetSortingOrder(BoardBlackoutSortingOrder);
    blackOut.SetActive(false);
    blackout._boardBlackout = &blackOut;
    return blackout;
}
} // namespace Assets::VornGames::Game::Scripts
