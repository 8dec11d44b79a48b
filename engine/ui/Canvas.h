#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// The root of a tree of interface elements. A screen-space canvas covers the screen and is drawn over the
// world in order of its sorting order; a world-space canvas stands in the scene like a sprite and is
// sorted with the sprites by its sorting layer and order. A canvas below another one draws with its
// parent unless it overrides the sorting, in which case it draws as a canvas of its own.
//
// On a screen-space canvas, world units are screen pixels: the canvas's transform is placed at the
// screen's centre and scaled by the scale factor, so its rectangle spans the screen in canvas units.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    Canvas();

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const std::string& SortingLayerName() const { return _sortingLayer; }
    void SetSortingLayerName(std::string name) { _sortingLayer = std::move(name); }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value);

    // Canvas units per screen pixel's inverse: 2 means one canvas unit covers two pixels.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);

    // The camera that shows a world-space canvas; the main camera when unset.
    void SetWorldCamera(Camera* camera);
    Camera* WorldCamera() const;

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // Draws as a unit of its own (a root canvas, or a nested one that overrides the sorting).
    bool IsSortingUnit() const { return IsRootCanvas() || _overrideSorting; }
    bool IsScreenSpace() const;
    // The canvas's size in canvas units: the screen over the scale factor for a screen-space root, else
    // the canvas rectangle's own size.
    Vector2 CanvasSize() const;
    // A screen point on the plane of a world-space canvas, through its camera.
    bool ScreenToCanvasWorld(Vector2 screen, Vector3& world) const;
    // A world point of the canvas's tree in screen pixels.
    Vector2 WorldToScreen(Vector3 world) const;
    // How its tree's world points reach the screen, found once for many points.
    struct Projection {
        const Camera* camera = nullptr; // none: a world point's x and y are its screen pixels
        Vector2 ToScreen(Vector3 world) const;
    };
    Projection ScreenProjection() const;

    // Places a screen-space root on the screen; the stage calls it before each layout pass.
    void ApplyScreen();

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    std::string _sortingLayer = "Default";
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    Handle<Camera> _camera;
};

// Scales a screen-space canvas: at constant pixel size by a fixed factor, or to fit a reference resolution,
// matching the screen's width (0), height (1) or a blend of both in logarithmic steps.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode UiScaleMode = ScaleMode::ScaleWithScreenSize;
    float ConstantScaleFactor = 1.0f;
    Vector2 ReferenceResolution{1080.0f, 1920.0f};
    float MatchWidthOrHeight = 0.0f;

    // The factor for a screen of the given size.
    float ScaleFactorFor(Vector2 screen) const;
    void Apply();

private:
    struct Settings {
        ScaleMode mode;
        float constant;
        Vector2 reference;
        float match;
        Vector2 screen;
        bool operator==(const Settings&) const = default;
    };
    std::optional<Settings> _appliedSettings; // what the last Apply worked the factor out for
    float _appliedFactor = 1.0f;
};

// Fits its rectangle to the screen's safe area.
class SafeArea : public Component {
public:
    void Apply();
};

// Alpha and touch behaviour shared by a subtree: alpha multiplies every element below; a group that is
// not interactable makes the buttons below ignore presses; one that does not block touches lets them
// pass to whatever lies underneath.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    // Stops the walk up: groups above this one have no effect below it.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);
    // Moves on whenever any group's interactable, blocking or ignoring flag changes.
    static std::uint64_t Changes();

    // The combined alpha of the enabled groups from the object up to its canvas.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
