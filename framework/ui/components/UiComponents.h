#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Scripts {

// A button that recolours every graphic below it (inactive ones too) with its state's colour, alpha
// included, fading on unscaled time; the colour multiplier is not applied.
class MultiImageButton : public engine::Button {
protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
};

// A text field that raises OnKeyboardDoneEvent in every frame in which its on-screen keyboard reports done
// (and was not cancelled).
class SubmitInputField : public engine::InputField {
public:
    engine::Event<> OnKeyboardDoneEvent;

protected:
    void Update() override;
};

// Bends the one-line label on its object along a curve: each character rises by the curve's value at its
// place across the label, times CurveScale. Characters stay upright (the renderer draws no turned
// glyphs).
class TextCurver : public engine::Component {
public:
    engine::Handle<engine::Label> m_TextComponent;
    std::shared_ptr<engine::AnimationCurve> VertexCurve = DefaultCurve();
    float CurveScale = 1.0f;

    static std::shared_ptr<engine::AnimationCurve> DefaultCurve();
    void UpdateView();

protected:
    void Awake() override;
    void Start() override { UpdateView(); }
    void LateUpdate() override { UpdateView(); }
};

// Clips a graphic to a rectangular mask that lies elsewhere in the canvas (a row of a scrolling list
// under the list's mask), scaled and placed in the root canvas's space; applied again whenever its own
// rectangle changes size.
class MaskedObject : public engine::Component {
public:
    engine::Handle<engine::Graphic> _canvasRenderer;
    engine::Handle<engine::RectTransform> _rootCanvasTransform;
    engine::Handle<engine::RectMask2D> _rectMask;
    engine::Vector2 _rectScale{1.0f, 1.0f};
    bool _isInitialized = false;

    void Initialize(engine::RectTransform& rootCanvasTransform, engine::RectMask2D& rectMask,
                    engine::Vector2 rectScale);
    // The clipping rectangle in the root canvas's space.
    engine::Rect ClipRect() const;

protected:
    void Awake() override;

private:
    void Apply();
    engine::Subscription _dimensions;
};

// Keeps its rectangle in step with another: anchored position, size, anchors, pivot, world rotation and
// local scale, copied after every update.
class RectTransformFollower : public engine::Component {
public:
    engine::Handle<engine::RectTransform> _rectTransform;
    engine::Handle<engine::RectTransform> _targetRectTransform;

protected:
    void LateUpdate() override;
};

} // namespace Assets::Scripts
