/*
 * Places screen-space canvases on the screen, converts between screen and world points, and
 * combines the settings of nested groups. ApplyScreen first runs the scaler, which feeds
 * SetScaleFactor, then writes the root's transform and rectangle from that factor and the screen
 * size. Conversions take the render mode and camera from the root canvas, so nested canvases
 * follow it. The group flag setters advance a shared counter, which lets callers keep the result
 * of a walk up the tree until it moves.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

namespace engine {

namespace {
Screen ScreenOf(const Component& c) {
    const Stage* stage = Stage::Of(c.GetRuntime());
    return stage ? stage->GetScreen() : Screen{};
}
} // namespace

Canvas::Canvas() {
    if (!GetComponent<RectTransform>()) {
        GetGameObject().AddComponent<RectTransform>();
    }
}

// Both answers come from the canvas's rectangle, which keeps the canvases above it until the tree changes.
bool Canvas::IsRootCanvas() const {
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        return rect->CurrentLinks().above == nullptr;
    }
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>(true);
}

Canvas& Canvas::RootCanvas() {
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        Canvas* top = rect->CurrentLinks().topAbove;
        return top ? *top : *this;
    }
    Canvas* root = this;
    // The walk does not stop at the first canvas found: each higher one replaces it, so the
    // topmost wins.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) {
            root = c;
        }
    }
    return *root;
}

void Canvas::SetOverrideSorting(bool value) {
    SetDrawn(_overrideSorting, value); // drawn with its parent's unit or as one of its own
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode != _renderMode) {
        _renderMode = mode;
        RectTransform::NoteSizeBaseChanged(); // the size of a root canvas follows its mode
    }
}

void Canvas::SetScaleFactor(float factor) {
    // Zero, negative and NaN factors all fail the comparison and become 1, which keeps the
    // division in CanvasSize defined.
    const float scale = factor > 0.0f ? factor : 1.0f;
    if (scale != _scaleFactor) {
        _scaleFactor = scale;
        RectTransform::NoteSizeBaseChanged();
    }
}

bool Canvas::IsScreenSpace() const {
    // The root's mode decides for the whole tree; a nested canvas's own mode is not looked at. The
    // cast is there because RootCanvas is not const.
    return const_cast<Canvas*>(this)->RootCanvas()._renderMode == RenderMode::ScreenSpaceOverlay;
}

void Canvas::SetWorldCamera(Camera* camera) {
    _camera = camera;
}

Camera* Canvas::WorldCamera() const {
    return _camera ? _camera.Get() : Camera::Main(GetRuntime());
}

Vector2 Canvas::CanvasSize() const {
    // Asked for every element's size: the rectangle is looked up once.
    const RectTransform* rect = GetComponent<RectTransform>();
    if (_renderMode == RenderMode::ScreenSpaceOverlay &&
        (rect ? rect->CurrentLinks().above == nullptr : IsRootCanvas())) {
        return ScreenOf(*this).Size() / _scaleFactor;
    }
    return rect ? rect->SizeDelta() : Vector2{};
}

bool Canvas::ScreenToCanvasWorld(Vector2 screen, Vector3& world) const {
    const Camera* camera = const_cast<Canvas*>(this)->RootCanvas().WorldCamera();
    if (!camera) {
        return false;
    }
    world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    world.z = GetTransform().Position().z;
    return true;
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    return ScreenProjection().ToScreen(world);
}

Canvas::Projection Canvas::ScreenProjection() const {
    if (IsScreenSpace()) {
        return {};
    }
    return {const_cast<Canvas*>(this)->RootCanvas().WorldCamera()};
}

Vector2 Canvas::Projection::ToScreen(Vector3 world) const {
    if (!camera) {
        return {world.x, world.y};
    }
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void Canvas::ApplyScreen() {
    if (!IsRootCanvas() || _renderMode != RenderMode::ScreenSpaceOverlay) {
        return;
    }
    // Must come first: it may change _scaleFactor, which the scale below reads.
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>()) {
        scaler->Apply();
    }
    const Screen screen = ScreenOf(*this);
    RectTransform& rect = *GetComponent<RectTransform>();
    Transform& t = GetTransform();
    // Asked before every layout pass, and nearly always already placed: a value set again, even the same
    // one, would make every transform of the tree work out its world placement anew.
    const Vector3 scale{_scaleFactor, _scaleFactor, 1.0f};
    if (!(t.LocalRotation() == Quaternion::Identity())) {
        t.SetLocalRotation(Quaternion::Identity());
    }
    if (!(t.LocalScale() == scale)) {
        t.SetLocalScale(scale);
    }
    if (!(rect.AnchorMin() == Vector2{0, 0}) || !(rect.AnchorMax() == Vector2{1, 1})) {
        rect.SetAnchors({0, 0}, {1, 1});
    }
    if (!(rect.Pivot() == Vector2{0.5f, 0.5f})) {
        rect.SetPivot({0.5f, 0.5f});
    }
    if (!(rect.SizeDelta() == Vector2{})) {
        rect.SetSizeDelta({});
    }
    // The position is in pixels, not canvas units: a 1080 by 1920 screen gives (540, 960),
    // whatever the scale factor.
    const Vector2 centre = screen.Size() * 0.5f;
    if (!(rect.AnchoredPosition() == centre)) {
        rect.SetAnchoredPosition(centre);
    }
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (UiScaleMode == ScaleMode::ConstantPixelSize) {
        return ConstantScaleFactor;
    }
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms makes opposite stretches cancel out. For a 2160 by 960 screen against a
    // 1080 by 1920 reference the logs are 1 and -1; a match of 0.5 gives 0 and so a factor of 1,
    // where averaging the plain ratios 2 and 0.5 would give 1.25.
    const float logWidth = std::log2(screen.x / ReferenceResolution.x);
    const float logHeight = std::log2(screen.y / ReferenceResolution.y);
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // Applied before every layout pass: the factor is worked out again only for other settings or
        // another screen.
        const Settings settings{UiScaleMode, ConstantScaleFactor, ReferenceResolution, MatchWidthOrHeight,
                                ScreenOf(*this).Size()};
        if (!(settings == _appliedSettings)) {
            _appliedFactor = ScaleFactorFor(settings.screen);
            _appliedSettings = settings;
        }
        // Set even when the settings are unchanged, so a factor written to the canvas by other
        // code is replaced at the next pass.
        canvas->SetScaleFactor(_appliedFactor);
    }
}

void SafeArea::Apply() {
    RectTransform* rect = GetComponent<RectTransform>();
    const Screen screen = ScreenOf(*this);
    if (!rect || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    const Vector2 size = screen.Size();
    // Anchors are fractions of the parent: on a screen 2000 high with a safe area from 100 to 1900
    // they run from 0.05 to 0.95. The result matches the safe area when the parent covers the
    // screen.
    const Vector2 min{screen.safeArea.xMin() / size.x, screen.safeArea.yMin() / size.y};
    const Vector2 max{screen.safeArea.xMax() / size.x, screen.safeArea.yMax() / size.y};
    // Applied before every layout pass: only a change is written.
    if (!(rect->AnchorMin() == min) || !(rect->AnchorMax() == max)) {
        rect->SetAnchors(min, max);
    }
    if (!(rect->SizeDelta() == Vector2{})) {
        rect->SetSizeDelta({});
    }
    if (!(rect->AnchoredPosition() == Vector2{})) {
        rect->SetAnchoredPosition({});
    }
}

namespace {
// Visits the enabled groups from the object upwards until the visitor returns false or a root
// canvas has been passed. A disabled group is skipped along with its flags, so it cannot cut off
// the groups above it.
template <class F> void WalkGroups(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const Canvas* canvas = nullptr;
        for (const std::unique_ptr<Component>& component : t->GetGameObject().Components()) {
            if (const CanvasGroup* g = GameObject::As<CanvasGroup>(component)) {
                if (g->Enabled() && !visit(*g)) {
                    return;
                }
            } else if (!canvas) {
                canvas = GameObject::As<Canvas>(component);
            }
        }
        // Tested after the object's components, so groups on the root canvas itself still count,
        // wherever they stand among them. A nested canvas does not end the walk.
        if (canvas && canvas->IsRootCanvas()) {
            return;
        }
    }
}
} // namespace

void CanvasGroup::SetAlpha(float alpha) {
    SetDrawn(_alpha, alpha);
}

namespace {
// One counter for all groups: a flag change in any of them makes every kept answer stale, which
// costs a new walk but needs no links from groups to elements.
std::uint64_t g_groupChanges = 1;
} // namespace

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignore != _ignoreParentGroups) {
        _ignoreParentGroups = ignore;
        // The flag decides which groups above are consulted for interactability and also which
        // alphas are multiplied, hence both the count and the repaint.
        ++g_groupChanges;
        MarkPaintChanged();
    }
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable != _interactable) {
        _interactable = interactable;
        ++g_groupChanges;
    }
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    if (blocks != _blocksRaycasts) {
        _blocksRaycasts = blocks;
        ++g_groupChanges;
    }
}

std::uint64_t CanvasGroup::Changes() {
    return g_groupChanges;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Two groups at 0.5 give 0.25. A group that ignores its parents is multiplied in first and
        // then ends the walk.
        alpha *= g.Alpha();
        return !g.IgnoreParentGroups();
    });
    return alpha;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        result = result && g.Interactable();
        // One refusal settles the answer, so the walk ends there as well as at a group that
        // ignores its parents.
        return result && !g.IgnoreParentGroups();
    });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        result = result && g.BlocksRaycasts();
        return result && !g.IgnoreParentGroups();
    });
    return result;
}

} // namespace engine
