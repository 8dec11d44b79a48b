/*
 * Checks that a layout pass runs in the frames that need one and leaves nothing for a full rebuild
 * to correct. The fixture builds one small interface and settles it. The tests then change
 * something, tick the runtime and compare positions with those after LayoutRebuilder::RebuildAll.
 * The arrangement counter on the column tells whether a pass ran, and a flat list of corners and
 * anchored positions tells whether anything moved. Tests must start from a settled layout, because
 * a pass still pending from setup would be counted as the result of the change under test.
 */
#include "StageFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"

using namespace engine;

namespace {
// A column that counts its arrangements, to tell whether a layout pass ran.
class CountedColumn : public VerticalLayoutGroup {
public:
    int arranged = 0;
    void Arrange() override {
        ++arranged;
        // The base call does the real placing, so counting does not alter the layout under test.
        VerticalLayoutGroup::Arrange();
    }
};

// A column of two labels, a box and a row of two boxes, wrapped by a fitter, beside a free element
// anchored to the top of a stretched area.
class LayoutPassTest : public StageTest {
protected:
    // Builds the tree from the canvas down and keeps pointers to the parts that the tests change.
    // Values set here are the starting point that the change table departs from, such as a box
    // height of 24 that later becomes 40, so altering one can turn a change into no change.
    LayoutPassTest() {
        GameObject& canvasObject = MakeCanvas();
        canvas = &canvasObject;
        GameObject& area = MakeElement("area", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {180, 280});
        areaRect = area.GetComponent<RectTransform>();
        GameObject& list = MakeElement("list", area, {0.5f, 1}, {0.5f, 1}, {0, -10}, {120, 10});
        column = &list.AddComponent<CountedColumn>();
        column->Spacing = 4;
        column->ChildControlWidth = true;
        column->ChildControlHeight = true;
        column->ChildForceExpandHeight = false;
        fitter = &list.AddComponent<ContentSizeFitter>();
        fitter->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        title = &MakeLabel("title", list, "Best score");
        note = &MakeLabel("note", list, "a longer line that wraps in the column");
        // Overrides the 20 that MakeLabel sets, so the later change to 18 is a real one.
        note->SetFontSize(14);
        box = &MakeImage("box", list, {0, 0}, {}, {10, 10}, {1, 0, 0});
        boxSize = &box->GetGameObject().AddComponent<LayoutElement>();
        boxSize->PreferredHeight = 24;
        GameObject& row = MakeElement("row", list, {0, 0}, {0.5f, 0.5f}, {}, {10, 10});
        rowGroup = &row.AddComponent<HorizontalLayoutGroup>();
        rowSize = &row.AddComponent<LayoutElement>();
        rowSize->PreferredHeight = 16;
        MakeImage("left", row, {0, 0}, {}, {10, 10}, {0, 1, 0});
        MakeImage("right", row, {0, 0}, {}, {10, 10}, {0, 0, 1});
        free = MakeElement("free", area, {0.5f, 1}, {0.5f, 0.5f}, {0, -250}, {20, 20})
                   .GetComponent<RectTransform>();
        badge = &MakeLabel("badge", area, "New");
        badge->GetGameObject().AddComponent<ContentSizeFitter>().HorizontalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        loose = &MakeLabel("loose", area, "a label no group or fitter measures yet");
        // Uses up the passes caused by building the tree; the idle check in the first test depends
        // on it.
        Settle();
    }

    Label& MakeLabel(const char* name, GameObject& parent, const char* text) {
        auto& label = MakeElement(name, parent, {0, 0}, {0.5f, 0.5f}, {}, {10, 10}).AddComponent<Label>();
        label.SetText(text);
        label.SetFontSize(20);
        return label;
    }

    // Runs three frames, so that work left by one frame, such as closing the gap after a destroyed
    // child, is done before anything is measured.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            runtime.Tick(1.0 / 60.0);
        }
    }

    // Every element's world corners and anchored position under the canvas.
    std::vector<float> Places() const {
        // The list is flat and in traversal order, so two snapshots also differ when an element is
        // added or when reparenting changes the order, not only when a coordinate changes.
        std::vector<float> out;
        for (const RectTransform* r : canvas->GetComponentsInChildren<RectTransform>()) {
            for (const Vector3& c : r->GetWorldCorners()) {
                // Only x and y are kept; a change in depth alone would go unnoticed.
                out.insert(out.end(), {c.x, c.y});
            }
            const Vector2 p = r->AnchoredPosition();
            out.insert(out.end(), {p.x, p.y});
        }
        return out;
    }

    GameObject* canvas = nullptr;
    RectTransform* areaRect = nullptr;
    CountedColumn* column = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Label* title = nullptr;
    Label* note = nullptr;
    Image* box = nullptr;
    LayoutElement* boxSize = nullptr;
    HorizontalLayoutGroup* rowGroup = nullptr;
    LayoutElement* rowSize = nullptr;
    RectTransform* free = nullptr;
    Label* badge = nullptr; // sized by its own fitter
    Label* loose = nullptr; // measured by nothing until it joins the column
};
} // namespace

// A frame after any change of what the layout reads places every element as a full pass would; a
// frame after none runs no pass at all.
TEST_F(LayoutPassTest, AFrameLaysOutAfterEveryKindOfChangeAndOnlyThen) {
    // The constructor has already settled the layout, so one more frame must leave this count as
    // it is.
    const int idle = column->arranged;
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(column->arranged, idle) << "a frame in which nothing changed laid the interface out";

    struct Change {
        std::string what;
        std::function<void()> make;
        bool moves = true; // false: every element ends up where it was (the pass must still run)
    };
    // The changes run in order on the same tree and are never undone, so each entry starts from
    // what the earlier ones left. Showing the box again needs the entry that hid it, and the last
    // font change needs the loose label to be in the column already. Reordering or removing an
    // entry can change whether a later one moves anything.
    const std::vector<Change> changes = {
        {"a label's text", [&] { title->SetText("Best score of the week"); }},
        {"a label's font size", [&] { note->SetFontSize(18); }},
        {"a label's line spacing", [&] { note->SetLineSpacing(1.5f); }},
        {"a label's wrapping", [&] { note->SetWrap(false); }},
        {"a layout element's height", [&] { boxSize->PreferredHeight = 40; }},
        {"the column's spacing", [&] { column->Spacing = 12; }},
        {"the column's padding",
         [&] {
             column->LayoutPadding = {2, 2, 8, 3};
         }},
        {"the column's order reversed", [&] { column->ReverseArrangement = true; }},
        {"the row's alignment", [&] { rowGroup->ChildAlignment = TextAnchor::LowerRight; }},
        {"the siblings' order", [&] { box->GetTransform().SetAsFirstSibling(); }},
        {"a child added",
         [&] {
             MakeImage("added", column->GetGameObject(), {0, 0}, {}, {10, 30}, {1, 1, 0});
         }},
        {"a child moved by its transform",
         [&] {
             // The column places this label, so the pass must put it back. The snapshot from
             // before the shift then equals the one after the frame, which is why moves is false.
             title->GetTransform().SetLocalPosition(title->GetTransform().LocalPosition() + Vector3{9, 9, 0});
         },
         false},
        {"a parent resized",
         [&] {
             areaRect->SetSizeDelta({150, 260});
         }},
        {"the screen resized", [&] { stage.SetScreenSize(kWidth + 60, kHeight - 40); }},
        {"a child hidden", [&] { box->GetGameObject().SetActive(false); }},
        {"a child shown again", [&] { box->GetGameObject().SetActive(true); }},
        {"a group disabled", [&] { rowGroup->SetEnabled(false); }, false},
        {"a layout element left out", [&] { rowSize->IgnoreLayout = true; }},
        {"the fitter let go", [&] { fitter->VerticalFit = ContentSizeFitter::FitMode::Unconstrained; },
         false},
        {"a child moved to another parent",
         [&] { box->GetTransform().SetParent(&areaRect->GetTransform()); }},
        {"a fitted label's font size", [&] { badge->SetFontSize(30); }},
        {"a loose label moved into the column",
         [&] { loose->GetTransform().SetParent(&column->GetTransform()); }},
        {"the moved label's font size", [&] { loose->SetFontSize(30); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken before the change, so that a shift which the pass reverses counts as no movement.
        const std::vector<float> before = Places();
        change.make();
        // Read after the change and before the frame, so only arrangements made during Tick
        // satisfy the check below.
        const int arranged = column->arranged;
        runtime.Tick(1.0 / 60.0);
        EXPECT_GT(column->arranged, arranged);
        const std::vector<float> placed = Places();
        EXPECT_EQ(placed != before, change.moves);
        // A full rebuild serves as the reference: if it moves anything, the frame's own pass
        // missed some element.
        LayoutRebuilder::RebuildAll(runtime);
        EXPECT_EQ(Places(), placed) << "the frame left the layout behind";
        // Absorbs passes that the rebuild or the change may still cause, so they are not credited
        // to the next entry.
        Settle();
    }
}

// Destroyed children leave their group at the end of the frame; the next frame closes the gap.
TEST_F(LayoutPassTest, AGroupClosesUpAfterAChildIsDestroyed) {
    GameObject& row = rowGroup->GetGameObject();
    // Copied as a value before the destruction, since the same element will have moved when it is
    // compared below.
    const Rect right =
        row.GetTransform().GetChild(1).GetGameObject().GetComponent<RectTransform>()->WorldBounds();
    runtime.Destroy(row.GetTransform().GetChild(0).GetGameObject());
    // The first of these frames removes the child at its end, and a later one arranges the row
    // without it.
    Settle();
    const std::vector<float> placed = Places();
    LayoutRebuilder::RebuildAll(runtime);
    EXPECT_EQ(Places(), placed);
    // Child 0 is now the box that used to be child 1. Its left edge must lie further left than
    // before, which shows that the gap was closed.
    EXPECT_LT(
        row.GetTransform().GetChild(0).GetGameObject().GetComponent<RectTransform>()->WorldBounds().xMin(),
        right.xMin());
}

// An element moved by its transform (a drifting tile, a tween) keeps its offset from its anchors
// when its parent is resized later, whether or not a pass ran between.
TEST_F(LayoutPassTest, AnElementMovedByItsTransformKeepsItsAnchoredOffsetThroughAResize) {
    const Vector2 start = free->AnchoredPosition();
    const int arranged = column->arranged;
    for (int frame = 0; frame < 3; ++frame) {
        // Moves the element up 5 units a frame through its transform, 15 in all, without touching
        // its anchored position directly.
        free->GetTransform().SetLocalPosition(free->GetTransform().LocalPosition() + Vector3{0, 5, 0});
        runtime.Tick(1.0 / 60.0);
    }
    EXPECT_EQ(column->arranged, arranged) << "a move that no group places needs no pass";
    // Only the height changes, from 280 to 200, which brings the area's top edge, and with it the
    // element's anchor, 40 units down.
    areaRect->SetSizeDelta({180, 200});
    runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(free->AnchoredPosition(), start + Vector2(0, 15));
    // The area is centred on the screen, so its top is 100 above the middle. The element started
    // 250 below the top and rose 15, which puts it 135 below the middle of the screen.
    EXPECT_FLOAT_EQ(free->GetTransform().Position().y, kHeight / 2.0f + 100 - 250 + 15);
}
