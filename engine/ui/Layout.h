#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class GameObject;
class Label;
class RectTransform;
class Runtime;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Overrides what layout groups and fitters read from an element; a negative value means unset.
class LayoutElement : public Component {
public:
    bool IgnoreLayout = false;
    float PreferredWidth = -1.0f;
    float PreferredHeight = -1.0f;
    // Share of the free space the element takes when its group controls and does not force-expand.
    float FlexibleWidth = -1.0f;
    float FlexibleHeight = -1.0f;
};

// Base of the groups that place their active children (those not ignoring layout), in sibling order.
// A driven child is anchored to the group's top-left corner.
class LayoutGroup : public Component {
public:
    Padding LayoutPadding;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    virtual Vector2 PreferredSize() const = 0;
    virtual void Arrange() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Places the child's rectangle with its top-left corner at (x, y) below the group's top-left corner.
    static void Place(RectTransform& child, float x, float y, float width, float height);
};

// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0.0f;
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;
    bool ReverseArrangement = false;

    Vector2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize{100.0f, 100.0f};
    Vector2 Spacing;
    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    Constraint GridConstraint = Constraint::Flexible;
    int ConstraintCount = 2;

    Vector2 PreferredSize() const override;
    void Arrange() override;

private:
    void Counts(int n, float width, int& columns, int& rows) const;
};

// Resizes its own rectangle to its content's preferred size, per axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    void Fit();
};

// Runs the layout: fitters size their elements, groups place their children, top-down through each tree.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void RebuildAll(Runtime& runtime);
    // What groups and fitters take as the element's preferred size.
    static Vector2 PreferredSizeOf(const GameObject& object);
    // Appends the settings the layout reads beyond the tree and the elements' rectangles: every group's,
    // fitter's and layout element's, and what the given labels' preferred sizes come from but their texts.
    static void ReadSettings(const Runtime& runtime, const std::vector<const Label*>& measured,
                             std::vector<std::uint32_t>& out);
    // The labels whose preferred size a pass can ask for: those on an object with a fitter or under an
    // object with a group (enabled or not, active or not). Only the tree's shape and the components
    // attached change the answer.
    static void FindMeasuredLabels(const Runtime& runtime, std::vector<const Label*>& out);
};

} // namespace engine
