/*
 * Holds small UI behaviours that hook into the engine's callbacks and push their result into other
 * components. The button and the input field extend engine controls, the curver and the follower
 * recompute their output after each update, and the masked object works on demand, once
 * initialized and again on size changes. Links to other components are handles, checked for null
 * before use.
 */
#include "framework/ui/components/UiComponents.h"

#include <cmath>
#include <numbers>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Assets::Scripts {

void MultiImageButton::DoStateTransition(engine::SelectionState state, bool instant) {
    const engine::Color color = StateColor(state);
    for (engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<engine::Graphic>(true)) {
        graphic->CrossFadeColor(color, instant ? 0.0f : Colors.FadeDuration, true, true);
    }
}

// The base update runs first, so the keyboard's status is read after the field has handled the
// frame.
void SubmitInputField::Update() {
    InputField::Update();
    const engine::TouchScreenKeyboard* keyboard = Keyboard();
    if (keyboard != nullptr && keyboard->GetStatus() == engine::TouchScreenKeyboard::Status::Done &&
        !keyboard->WasCanceled()) {
        OnKeyboardDoneEvent.Invoke();
        engine::Console::Log("KEYBOARD");
    }
}

// Two humps: the value is 2 at a quarter and three quarters of the width and 0 at both ends and in
// the middle.
std::shared_ptr<engine::AnimationCurve> TextCurver::DefaultCurve() {
    return std::make_shared<engine::AnimationCurve>(
        std::vector<engine::Keyframe>{{0.0, 0.0}, {0.25, 2.0}, {0.5, 0.0}, {0.75, 2.0}, {1.0, 0.0}});
}

void TextCurver::Awake() {
    m_TextComponent = GetComponent<engine::Label>();
}

// Runs every frame, so new text, a swapped curve or a changed scale shows without any
// notification. With no characters or no curve the offsets are cleared and the text lies flat
// again.
void TextCurver::UpdateView() {
    engine::Label* label = m_TextComponent.Get();
    if (label == nullptr) {
        return;
    }
    const std::vector<engine::Label::Character> characters = label->Characters();
    if (characters.empty() || !VertexCurve) {
        label->SetCharacterOffsets({});
        return;
    }
    float minX = characters.front().minX, maxX = characters.front().maxX;
    // Invisible characters count towards the width too, though they get no offset themselves.
    for (const auto& c : characters) {
        minX = std::min(minX, c.minX);
        maxX = std::max(maxX, c.maxX);
    }
    const float width = maxX - minX;
    std::vector<engine::Vector2> offsets(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto& c = characters[i];
        if (!c.visible || width <= 0.0f) {
            continue;
        }
        // The character turns about the middle of its baseline and rises there by the curve's value; drawn
        // upright, only the rise shows.
        const float mid = (c.minX + c.maxX) * 0.5f;
        // Place across the label from 0 to 1: with text from 50 to 150, a character centred on 75
        // gets 0.25 and rises by 2 on the default curve at scale 1.
        const float x0 = (mid - minX) / width;
        offsets[i] = {0.0f, static_cast<float>(VertexCurve->Evaluate(x0)) * CurveScale};
    }
    label->SetCharacterOffsets(std::move(offsets));
}

void MaskedObject::Awake() {
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        _dimensions = rect->OnDimensionsChanged.Subscribe([this] {
            // A size change may come before Initialize, when there is no mask to clip to yet.
            if (_isInitialized) {
                Apply();
            }
        });
    }
}

// May be called again to change the mask or scale; it also picks up a mask that has moved, which
// the size subscription does not notice.
void MaskedObject::Initialize(engine::RectTransform& rootCanvasTransform, engine::RectMask2D& rectMask,
                              engine::Vector2 rectScale) {
    _rootCanvasTransform = &rootCanvasTransform;
    _rectMask = &rectMask;
    _rectScale = rectScale;
    Apply();
    _isInitialized = true;
}

// Gives an empty rectangle when the mask, its RectTransform or the root canvas is gone.
engine::Rect MaskedObject::ClipRect() const {
    const engine::RectMask2D* mask = _rectMask.Get();
    const engine::RectTransform* root = _rootCanvasTransform.Get();
    const engine::RectTransform* maskRect =
        mask != nullptr ? mask->GetComponent<engine::RectTransform>() : nullptr;
    if (maskRect == nullptr || root == nullptr) {
        return {};
    }
    const engine::Vector2 s = _rectScale;
    engine::Rect r = maskRect->GetRect();
    // The centre scaled, the size kept.
    const engine::Vector2 centre = r.center();
    r.x = centre.x * s.x - r.width * 0.5f;
    r.y = centre.y * s.y - r.height * 0.5f;
    // The minimum edges scaled (the maximum ones staying), then the maximum edges (the minimum ones staying).
    float xMin = r.xMin() * s.x, yMin = r.yMin() * s.y, xMax = r.xMax(), yMax = r.yMax();
    // Each edge is scaled once in all, so a mask 200 wide centred on its pivot runs from -50 to 50
    // at scale 0.5.
    xMax *= s.x;
    yMax *= s.y;
    r = engine::Rect::MinMax(xMin, yMin, xMax, yMax);
    // Placed at the mask's position in the root canvas.
    const engine::Vector3 p = root->GetTransform().InverseTransformPoint(maskRect->GetTransform().Position());
    r.x += p.x;
    r.y += p.y;
    return engine::Rect::MinMax(r.xMin() + mask->PaddingLeft(), r.yMin() + mask->PaddingBottom(),
                                r.xMax() - mask->PaddingRight(), r.yMax() - mask->PaddingTop());
}

void MaskedObject::Apply() {
    if (engine::Graphic* graphic = _canvasRenderer.Get()) {
        graphic->EnableRectClipping(ClipRect());
    }
}

// Does its copying in LateUpdate so that changes made to the target during Update show in the same
// frame. Position, size and anchors are relative to the parent, so the two rectangles coincide
// only if their parents match.
void RectTransformFollower::LateUpdate() {
    engine::RectTransform* self = _rectTransform.Get();
    const engine::RectTransform* target = _targetRectTransform.Get();
    if (self == nullptr || target == nullptr) {
        return;
    }
    self->SetAnchoredPosition(target->AnchoredPosition());
    self->SetSizeDelta(target->SizeDelta());
    self->SetAnchorMin(target->AnchorMin());
    self->SetAnchorMax(target->AnchorMax());
    self->SetPivot(target->Pivot());
    self->GetTransform().SetRotation(target->GetTransform().Rotation());
    self->GetTransform().SetLocalScale(target->GetTransform().LocalScale());
}

} // namespace Assets::Scripts
