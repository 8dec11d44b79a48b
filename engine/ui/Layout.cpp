/*
 * Measures and arranges rows, columns, grids and self-fitting elements. RebuildAll starts a walk
 * at root canvases; at each active object the walk refreshes the rectangle, lets fitters resize
 * it, lets groups place its children, and only then goes down, so children work from a parent that
 * is already settled. Measuring goes through PreferredSizeOf, which may ask a nested group, which
 * measures its own children the same way. Groups write their results through Place. ReadSettings
 * and FindMeasuredLabels move nothing; they collect the inputs a layout pass depends on.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// 0, 0.5 or 1: where the alignment puts content along each axis (y measured down from the top).
float AlignX(TextAnchor a) {
    // The arithmetic needs the enumerators numbered row by row, three to a row. Value 5 gives 5 %
    // 3 = 2, so 1.0 here, and 5 / 3 = 1, so 0.5 in AlignY.
    return (static_cast<int>(a) % 3) * 0.5f;
}
float AlignY(TextAnchor a) {
    return (static_cast<int>(a) / 3) * 0.5f;
}
} // namespace

// Both measuring and arranging take their children from here, so the two agree on who takes part.
// Only the child's own active flag is asked, so a group under an inactive ancestor still measures
// the same children.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (!o.ActiveSelf()) {
            continue;
        }
        // A disabled LayoutElement has no say: its IgnoreLayout does not take the child out.
        if (const LayoutElement* le = o.GetComponent<LayoutElement>();
            le && le->Enabled() && le->IgnoreLayout) {
            continue;
        }
        if (RectTransform* r = o.GetComponent<RectTransform>()) {
            out.push_back(r);
        }
    }
    return out;
}

// With both anchors on one point the anchors span nothing, so the size delta is the size itself.
// The position is the pivot's, with y turned to point up: a 100 by 40 child with a centred pivot
// at x 10, y 20 gets the anchored position (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({width, height});
    const Vector2 pivot = child.Pivot();
    child.SetAnchoredPosition({x + pivot.x * width, -(y + (1.0f - pivot.y) * height)});
}

// Sums the children along the group's direction and takes the largest across it. A row of widths
// 30 and 50 with spacing 10 and padding 5 on either side prefers 80 + 10 + 10 = 100. On an axis
// the group does not control, a child counts with its current size, because Arrange will leave
// that size alone.
Vector2 LinearLayoutGroup::PreferredSize() const {
    const auto children = LayoutChildren();
    float along = 0.0f, across = 0.0f;
    for (const RectTransform* c : children) {
        const Vector2 pref = LayoutRebuilder::PreferredSizeOf(c->GetGameObject());
        const Vector2 own = c->Size();
        const float w = ChildControlWidth ? pref.x : own.x;
        const float h = ChildControlHeight ? pref.y : own.y;
        along += _vertical ? h : w;
        across = std::max(across, _vertical ? w : h);
    }
    // size() is unsigned, so on an empty list size() - 1 would wrap to a huge count; an empty
    // group prefers its padding alone.
    if (!children.empty()) {
        along += Spacing * static_cast<float>(children.size() - 1);
    }
    const float padX = LayoutPadding.left + LayoutPadding.right,
                padY = LayoutPadding.top + LayoutPadding.bottom;
    return _vertical ? Vector2(across + padX, along + padY) : Vector2(along + padX, across + padY);
}

// Works in two passes. The first fills one slot per child and totals the sizes and flexible
// weights; the second shares out the free space and places the children, which it can do only once
// those totals are known.
void LinearLayoutGroup::Arrange() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) {
        return;
    }
    std::vector<RectTransform*> children = LayoutChildren();
    if (ReverseArrangement) {
        std::reverse(children.begin(), children.end());
    }
    const Vector2 size = self->Size();
    const float innerW = size.x - LayoutPadding.left - LayoutPadding.right;
    const float innerH = size.y - LayoutPadding.top - LayoutPadding.bottom;
    const float innerAlong = _vertical ? innerH : innerW;
    const float innerAcross = _vertical ? innerW : innerH;
    const bool controlAlong = _vertical ? ChildControlHeight : ChildControlWidth;
    const bool controlAcross = _vertical ? ChildControlWidth : ChildControlHeight;
    const bool expandAlong = _vertical ? ChildForceExpandHeight : ChildForceExpandWidth;
    const bool expandAcross = _vertical ? ChildForceExpandWidth : ChildForceExpandHeight;

    struct Slot {
        float along, across, flexible;
    };
    std::vector<Slot> slots;
    float used = 0.0f, flexibleTotal = 0.0f;
    for (RectTransform* c : children) {
        const Vector2 pref = LayoutRebuilder::PreferredSizeOf(c->GetGameObject());
        const Vector2 own = c->Size();
        float flexible = 0.0f;
        if (const LayoutElement* le = c->GetComponent<LayoutElement>(); le && le->Enabled()) {
            // An unset flexible value is negative; clamped to 0 it takes no share and cannot
            // reduce the total.
            flexible = std::max(0.0f, _vertical ? le->FlexibleHeight : le->FlexibleWidth);
        }
        // Force-expand raises the weight to at least 1 rather than setting it, so a child with
        // weight 3 still gets three times the share of a sibling without one.
        if (expandAlong) {
            flexible = std::max(flexible, 1.0f);
        }
        // Across the group, force-expand changes a size only where the group also controls that
        // axis; otherwise the child keeps its own size and is merely aligned.
        Slot s{controlAlong ? (_vertical ? pref.y : pref.x) : (_vertical ? own.y : own.x),
               controlAcross ? (expandAcross ? innerAcross : (_vertical ? pref.x : pref.y))
                             : (_vertical ? own.x : own.y),
               flexible};
        used += s.along;
        flexibleTotal += s.flexible;
        slots.push_back(s);
    }
    if (!children.empty()) {
        used += Spacing * static_cast<float>(children.size() - 1);
    }
    const float free = innerAlong - used;
    // The check on flexibleTotal also guards the division below. When the children need more room
    // than there is, free is negative, nobody shrinks, and the line runs past the far padding.
    const bool fills = free > 0.0f && flexibleTotal > 0.0f;
    float offset = 0.0f;
    // Alignment moves the line as a whole only when no child takes up the free space. With 60
    // free, a centred line starts 30 further in.
    if (!fills && free > 0.0f) {
        offset = free * (_vertical ? AlignY(ChildAlignment) : AlignX(ChildAlignment));
    }
    float cursor = (_vertical ? LayoutPadding.top : LayoutPadding.left) + offset;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Slot& s = slots[i];
        float slotAlong = s.along;
        float childAlong = s.along;
        if (fills) {
            // Free space is shared by weight: 90 free between weights 1 and 2 gives 30 and 60. A
            // child whose length the group does not control keeps it, and only the slot around it
            // grows.
            const float extra = free * s.flexible / flexibleTotal;
            slotAlong += extra;
            if (controlAlong) {
                childAlong += extra;
            }
        }
        // Aligns an uncontrolled child inside its grown slot: length 40 in a slot of 70, centred,
        // starts 15 in. It is 0 when child and slot are equally long.
        const float inSlot =
            (slotAlong - childAlong) * (_vertical ? AlignY(ChildAlignment) : AlignX(ChildAlignment));
        // This goes negative when the child is larger than the inside; a centred child then
        // overhangs equally on both sides.
        const float acrossFree = innerAcross - s.across;
        const float acrossPos = (_vertical ? LayoutPadding.left : LayoutPadding.top) +
                                acrossFree * (_vertical ? AlignX(ChildAlignment) : AlignY(ChildAlignment));
        if (_vertical) {
            Place(*children[i], acrossPos, cursor + inSlot, s.across, childAlong);
        } else {
            Place(*children[i], cursor + inSlot, acrossPos, childAlong, s.across);
        }
        // Advances by the slot, not by the child, so the gap around a child that did not grow is
        // kept.
        cursor += slotAlong + Spacing;
    }
}

// Finds the column count first and derives the rows from it by rounding up. Neither result falls
// below 1, even with no children or a constraint count of 0, so later divisions by them hold.
void GridLayoutGroup::Counts(int n, float width, int& columns, int& rows) const {
    switch (GridConstraint) {
    case Constraint::FixedColumnCount:
        columns = std::max(1, ConstraintCount);
        break;
    case Constraint::FixedRowCount: {
        const int r = std::max(1, ConstraintCount);
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = std::max(1, (n + r - 1) / r);
        break;
    }
    case Constraint::Flexible: {
        const float inner = width - LayoutPadding.left - LayoutPadding.right;
        // Columns have one gap fewer than cells, so one spacing is added to the inside before
        // dividing: 320 inside, cells of 100 and spacing 10 give 330 / 110 = 3. The small addend
        // keeps float rounding from losing a column that fits exactly.
        columns = std::max(
            1, static_cast<int>(std::floor((inner + Spacing.x + 0.001f) / (CellSize.x + Spacing.x))));
        break;
    }
    }
    rows = std::max(1, (n + columns - 1) / columns);
    // The fixed count stands even when fewer rows are filled: 2 children with a count of 3 make 1
    // column, and the division above would say 2 rows.
    if (GridConstraint == Constraint::FixedRowCount) {
        rows = std::max(1, ConstraintCount);
    }
}

// Under the flexible constraint the answer depends on the rectangle's current width, since that
// decides how many columns fit. An empty grid still asks for one cell.
Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    const RectTransform* self = GetComponent<RectTransform>();
    Counts(n, self ? self->Size().x : 0.0f, columns, rows);
    // Columns that fit but would stay empty are not asked for: 2 children where 5 columns fit
    // prefer the width of 2.
    if (GridConstraint == Constraint::Flexible) {
        columns = std::min(columns, std::max(1, n));
    }
    return {LayoutPadding.left + LayoutPadding.right + columns * CellSize.x + (columns - 1) * Spacing.x,
            LayoutPadding.top + LayoutPadding.bottom + rows * CellSize.y + (rows - 1) * Spacing.y};
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) {
        return;
    }
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    Counts(n, self->Size().x, columns, rows);
    if (StartAxis == Axis::Vertical && GridConstraint != Constraint::FixedColumnCount) {
        rows = GridConstraint == Constraint::FixedRowCount ? rows : std::max(1, (n + columns - 1) / columns);
    }
    // Alignment moves the block of cells really filled. With 2 children and room for 4 columns,
    // the block is 2 columns wide and can be centred as such.
    const int usedColumns = std::min(columns, std::max(1, n));
    const int usedRows = std::min(rows, std::max(1, (n + usedColumns - 1) / usedColumns));
    const Vector2 size = self->Size();
    const float blockW = usedColumns * CellSize.x + (usedColumns - 1) * Spacing.x;
    const float blockH = usedRows * CellSize.y + (usedRows - 1) * Spacing.y;
    // The space left beside the block is split by the alignment: 500 inside and a block of 320,
    // centred, start 90 past the left padding.
    const float startX = LayoutPadding.left + (size.x - LayoutPadding.left - LayoutPadding.right - blockW) *
                                                  AlignX(ChildAlignment);
    const float startY = LayoutPadding.top + (size.y - LayoutPadding.top - LayoutPadding.bottom - blockH) *
                                                 AlignY(ChildAlignment);
    const bool fromRight = StartCorner == Corner::UpperRight || StartCorner == Corner::LowerRight;
    const bool fromBottom = StartCorner == Corner::LowerLeft || StartCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column, row;
        // Child 5 lands in column 1, row 1 when filling rows of 4, and in column 2, row 1 when
        // filling columns of 2.
        if (StartAxis == Axis::Horizontal) {
            column = i % usedColumns, row = i / usedColumns;
        } else {
            row = i % usedRows, column = i / usedRows;
        }
        // Mirrors within the used block, not the whole grid: of 3 used columns, column 0 becomes
        // 2.
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        Place(*children[i], startX + column * (CellSize.x + Spacing.x),
              startY + row * (CellSize.y + Spacing.y), CellSize.x, CellSize.y);
    }
}

// An unconstrained axis is left untouched, and with both unconstrained the measuring is skipped as
// well.
void ContentSizeFitter::Fit() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || (HorizontalFit == FitMode::Unconstrained && VerticalFit == FitMode::Unconstrained)) {
        return;
    }
    const Vector2 pref = LayoutRebuilder::PreferredSizeOf(GetGameObject());
    if (HorizontalFit != FitMode::Unconstrained) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, pref.x);
    }
    if (VerticalFit != FitMode::Unconstrained) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, pref.y);
    }
}

// The first enabled group decides; without one, the first enabled Label does; failing both, the
// element's current size stands, or zero without a rectangle. An enabled LayoutElement then
// overrides each axis separately: a label of 80 by 20 with PreferredWidth 120 and no height set
// gives 120 by 20.
Vector2 LayoutRebuilder::PreferredSizeOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    Vector2 size = rect ? rect->Size() : Vector2{};
    bool found = false;
    for (const LayoutGroup* g : object.GetComponents<LayoutGroup>()) {
        if (g->Enabled()) {
            size = g->PreferredSize();
            found = true;
            break;
        }
    }
    if (!found) {
        for (const Graphic* g : object.GetComponents<Graphic>()) {
            if (g->Enabled() && dynamic_cast<const Label*>(g)) {
                size = g->PreferredSize();
                break;
            }
        }
    }
    if (const LayoutElement* le = object.GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->PreferredWidth >= 0.0f) {
            size.x = le->PreferredWidth;
        }
        if (le->PreferredHeight >= 0.0f) {
            size.y = le->PreferredHeight;
        }
    }
    return size;
}

namespace {
// An inactive object ends the walk for its whole subtree, so its rectangles keep their last
// placement.
void RebuildTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->Refresh(); // parents come first, so the parent's rectangle is current
    }
    // Every element of every canvas, twice a frame: the lists of fitters and groups are made only for
    // the few objects that have one.
    if (object.GetComponent<ContentSizeFitter>()) {
        // Fitters must run before the groups below, because Arrange reads the size that Fit sets.
        for (ContentSizeFitter* f : object.GetComponents<ContentSizeFitter>()) {
            if (f->Enabled()) {
                f->Fit();
            }
        }
    }
    if (object.GetComponent<LayoutGroup>()) {
        for (LayoutGroup* g : object.GetComponents<LayoutGroup>()) {
            if (g->Enabled()) {
                g->Arrange();
            }
        }
    }
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        RebuildTree(children[i]->GetGameObject());
    }
}
} // namespace

namespace {
// Settings are compared bit for bit.
struct SettingsOut {
    std::vector<std::uint32_t>& out;
    SettingsOut& operator<<(float v) {
        // Taking bits instead of values makes 0.0 and -0.0 differ, while a NaN equals itself if
        // its bits are the same.
        out.push_back(std::bit_cast<std::uint32_t>(v));
        return *this;
    }
    SettingsOut& operator<<(Vector2 v) { return *this << v.x << v.y; }
    SettingsOut& operator<<(int v) {
        out.push_back(static_cast<std::uint32_t>(v));
        return *this;
    }
    SettingsOut& operator<<(bool v) { return *this << static_cast<int>(v); }
    // Scoped enums do not convert to int by themselves, so they need this overload.
    template <class E>
    requires std::is_enum_v<E> SettingsOut& operator<<(E v) { return *this << static_cast<int>(v); }
};
} // namespace

// Adds to the end of out without clearing it and writes no object identities or separators. Two
// readings can therefore be compared only if the same objects were visited in the same order. The
// pointers in measured must still be alive.
void LayoutRebuilder::ReadSettings(const Runtime& runtime, const std::vector<const Label*>& measured,
                                   std::vector<std::uint32_t>& out) {
    SettingsOut put{out};
    runtime.ForEachObjectOfType<LayoutGroup>(
        [&](const LayoutGroup& group) {
            const LayoutGroup* g = &group;
            const Padding& p = g->LayoutPadding;
            put << g->Enabled() << p.left << p.right << p.top << p.bottom << g->ChildAlignment;
            // A group of any other kind contributes just the common fields written above.
            if (const auto* line = dynamic_cast<const LinearLayoutGroup*>(g)) {
                put << line->Spacing << line->ChildControlWidth << line->ChildControlHeight
                    << line->ChildForceExpandWidth << line->ChildForceExpandHeight
                    << line->ReverseArrangement;
            } else if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(g)) {
                put << grid->CellSize << grid->Spacing << grid->StartCorner << grid->StartAxis
                    << grid->GridConstraint << grid->ConstraintCount;
            }
        },
        true);
    runtime.ForEachObjectOfType<ContentSizeFitter>(
        [&](const ContentSizeFitter& f) { put << f.Enabled() << f.HorizontalFit << f.VerticalFit; }, true);
    runtime.ForEachObjectOfType<LayoutElement>(
        [&](const LayoutElement& e) {
            put << e.Enabled() << e.IgnoreLayout << e.PreferredWidth << e.PreferredHeight << e.FlexibleWidth
                << e.FlexibleHeight;
        },
        true);
    for (const Label* l : measured) {
        put << l->Enabled() << l->FontSize() << l->Bold() << l->Alignment() << l->RichText() << l->Wrap()
            << l->LineSpacing() << l->AutoSize() << l->AutoSizeMin();
    }
}

// Unlike ReadSettings, this empties out first. Looking at the direct parent is enough, as a group
// measures only its direct children.
void LayoutRebuilder::FindMeasuredLabels(const Runtime& runtime, std::vector<const Label*>& out) {
    out.clear();
    runtime.ForEachObjectOfType<Label>(
        [&out](const Label& label) {
            const GameObject& object = label.GetGameObject();
            const Transform* parent = object.GetTransform().Parent();
            if (object.GetComponent<ContentSizeFitter>() ||
                (parent && parent->GetGameObject().GetComponent<LayoutGroup>())) {
                out.push_back(&label);
            }
        },
        true);
}

// Ancestors are neither refreshed nor rearranged, and nothing happens if root is inactive in the
// hierarchy.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    RebuildTree(root.GetGameObject());
}

void LayoutRebuilder::RebuildAll(Runtime& runtime) {
    for (Canvas* canvas : runtime.FindObjectsOfType<Canvas>()) {
        // Nested canvases are reached by the walk from their root; starting at them too would lay
        // them out twice.
        if (canvas->IsRootCanvas()) {
            RebuildTree(canvas->GetGameObject());
        }
    }
}

} // namespace engine
