#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "plugins/VornScrollRectPool/IVornScrollPoolItem.h"
#include "plugins/VornScrollRectPool/VornVerticalScrollRectPoolController.h"

namespace {

using Assets::Plugins::Vorn::VornScrollRectPool::Controller::VornScrollPoolLayout;
using Assets::Plugins::Vorn::VornScrollRectPool::Controller::VornVerticalScrollRectPoolController;
using Assets::Plugins::Vorn::VornScrollRectPool::Model::IVornScrollPoolItem;
using engine::Vector2;

struct RecordingItem : engine::Component, IVornScrollPoolItem {
    void Setup(int32_t index) override { shown.push_back(index); }
    std::vector<int32_t> shown;
};

engine::RectTransform& MakeRect(engine::GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

// A 300 x 500 view centred on the origin, so its top edge is at y 250 and rows of 100 hang from it;
// markers 200 above and below the view.
class VornVerticalScrollRectPoolControllerTest : public testing::Test {
protected:
    VornVerticalScrollRectPoolControllerTest() {
        MakeRect(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 500});
        scroll.Inertia = false;
        content = &MakeRect(engine::GameObject::Create("Content", &view), {0.5f, 1}, {0.5f, 1}, {300, 0});
        scroll.SetContent(content);
        topMarker.GetTransform().SetPosition({0, 450, 0});
        bottomMarker.GetTransform().SetPosition({0, -450, 0});

        pool.SetScrollRect(&scroll);
        pool.SetScrollContainer(content);
        pool.SetScrollTopCheckTransform(&topMarker);
        pool.SetScrollBottomCheckTransform(&bottomMarker);
        SetItemAnchor({0, 1});
        layout.ItemSize = {100, 100};
        layout.ItemSizePerColumn = 3;
        layout.GroupBufferSize = 2;
        layout.LeftPadding = 10;
        pool.SetLayout(layout);
    }

    void SetItemAnchor(Vector2 anchor) {
        pool.SetScrollItemPrefab(engine::Template("Item", [anchor](engine::GameObject& root) {
            MakeRect(root, anchor, {0.5f, 0.5f}, {100, 100});
            root.AddComponent<RecordingItem>();
        }));
    }
    // Scrolls the content to `offset` moving the given way and tells the pool once.
    void ScrollTo(float offset, float velocity) {
        content->SetAnchoredPosition({0, offset});
        scroll.SetVelocity({0, velocity});
        scroll.OnValueChanged.Invoke(scroll.NormalizedPosition());
    }
    // The index each item shows, in the pool's order (highest row first).
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> indices;
        for (const auto& item : pool.Items()) {
            indices.push_back(item->GetGameObject().GetComponent<RecordingItem>()->shown.back());
        }
        return indices;
    }
    static std::vector<int32_t> Range(int32_t first, int32_t last) {
        std::vector<int32_t> indices;
        for (int32_t i = first; i <= last; ++i) {
            indices.push_back(i);
        }
        return indices;
    }
    float LocalY(std::size_t item) const { return pool.Items()[item]->GetTransform().LocalPosition().y; }

    engine::Runtime runtime;
    engine::GameObject& view = engine::GameObject::Create("View");
    engine::ScrollRect& scroll = view.AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = nullptr;
    engine::GameObject& topMarker = engine::GameObject::Create("Top");
    engine::GameObject& bottomMarker = engine::GameObject::Create("Bottom");
    engine::GameObject& host = engine::GameObject::Create("Pool");
    VornVerticalScrollRectPoolController& pool = host.AddComponent<VornVerticalScrollRectPoolController>();
    VornScrollPoolLayout layout;
};

TEST_F(VornVerticalScrollRectPoolControllerTest, SetupMakesTheRowsAroundTheStartItem) {
    pool.Setup(9, 30);
    EXPECT_EQ(pool.TotalGroupSize(), 10);
    EXPECT_EQ(pool.VisibleGroupSize(), 5);
    EXPECT_EQ(pool.TopGroupIndex(), 1);
    EXPECT_EQ(pool.BottomGroupIndex(), 9);
    EXPECT_EQ(Shown(), Range(3, 29));
    EXPECT_FLOAT_EQ(content->Size().y, 1000);
    // Row 3 is brought to the top of the view.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 300);

    // Items anchored at a left corner line up from the left margin, row by row downwards.
    const engine::RectTransform& first = *pool.Items()[0];
    EXPECT_EQ(first.AnchoredPosition(), Vector2(60, -150));
    EXPECT_EQ(pool.Items()[2]->AnchoredPosition(), Vector2(260, -150));
    EXPECT_EQ(pool.Items()[3]->AnchoredPosition(), Vector2(60, -250));
}

TEST_F(VornVerticalScrollRectPoolControllerTest, StartNearTheEndSnapsToTheBottom) {
    pool.Setup(27, 30);
    EXPECT_EQ(pool.TopGroupIndex(), 2);
    EXPECT_EQ(pool.BottomGroupIndex(), 10);
    // Rows past the data's end are made too; their items get indices beyond it.
    EXPECT_EQ(Shown(), Range(6, 32));
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, PartialLastRowIsNotCounted) {
    layout.TopPadding = 5;
    layout.BottomPadding = 7;
    pool.SetLayout(layout);
    pool.Setup(0, 10);
    EXPECT_EQ(pool.TotalGroupSize(), 3);
    EXPECT_FLOAT_EQ(content->Size().y, 312);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, CentredItemsAndSnakeNumbering) {
    SetItemAnchor({0.5f, 1});
    layout.IsConsecutiveLayout = true;
    pool.SetLayout(layout);
    pool.Setup(0, 30);
    const std::vector<int32_t> shown = Shown();
    EXPECT_THAT(std::vector<int32_t>(shown.begin(), shown.begin() + 9),
                testing::ElementsAre(0, 1, 2, 5, 4, 3, 6, 7, 8));
    EXPECT_FLOAT_EQ(pool.Items()[3]->AnchoredPosition().x, -100);
    EXPECT_FLOAT_EQ(pool.Items()[4]->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(pool.Items()[5]->AnchoredPosition().x, 100);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, ScrollingOnMovesOneRowPerNotification) {
    pool.Setup(0, 30); // rows 0 to 8; row 0 sits at y 200 and meets the top marker 250 later
    ScrollTo(240, 50);
    EXPECT_EQ(pool.TopGroupIndex(), 0);

    const float lowestRowY = LocalY(26);
    ScrollTo(260, 50);
    EXPECT_EQ(pool.TopGroupIndex(), 1);
    EXPECT_EQ(pool.BottomGroupIndex(), 9);
    EXPECT_EQ(Shown(), Range(3, 29));
    EXPECT_FLOAT_EQ(LocalY(26), lowestRowY - 100);

    // A fling far past the marker still moves one row each time, and none past the last row.
    ScrollTo(900, 5000);
    EXPECT_EQ(pool.BottomGroupIndex(), 9);
    EXPECT_EQ(pool.TopGroupIndex(), 1);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, FlingMovesOnlyOneRowAtATime) {
    pool.Setup(30, 60); // rows 8 to 16 of 20, showing from row 10
    ASSERT_EQ(pool.TopGroupIndex(), 8);
    ScrollTo(1800, 5000);
    EXPECT_EQ(pool.TopGroupIndex(), 9);
    ScrollTo(1800, 5000);
    EXPECT_EQ(pool.TopGroupIndex(), 10);
    EXPECT_EQ(Shown(), Range(30, 56));
}

TEST_F(VornVerticalScrollRectPoolControllerTest, ScrollingBackMovesTheLowestRowToTheTop) {
    layout.IsConsecutiveLayout = true;
    pool.SetLayout(layout);
    pool.Setup(15, 30); // rows 3 to 11, content raised by 500
    const float highestRowY = LocalY(0);
    // Row 11 sits at 200 - 1100 + offset: at the bottom marker once the offset is down to 450.
    ScrollTo(460, -50);
    EXPECT_EQ(pool.TopGroupIndex(), 3);
    ScrollTo(440, -50);
    EXPECT_EQ(pool.TopGroupIndex(), 2);
    EXPECT_EQ(pool.BottomGroupIndex(), 10);
    const std::vector<int32_t> shown = Shown();
    EXPECT_THAT(std::vector<int32_t>(shown.begin(), shown.begin() + 3), testing::ElementsAre(6, 7, 8));
    EXPECT_FLOAT_EQ(LocalY(0), highestRowY + 100);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, NoRowMovesPastEitherEnd) {
    pool.Setup(0, 30);
    ScrollTo(-600, -50); // every row far below the bottom marker, but row 0 is already on top
    EXPECT_EQ(pool.TopGroupIndex(), 0);
    EXPECT_EQ(Shown(), Range(0, 26));
}

TEST_F(VornVerticalScrollRectPoolControllerTest, NotificationsWithoutRowsAreIgnored) {
    ScrollTo(500, 50); // before any set-up
    EXPECT_TRUE(pool.Items().empty());

    pool.Setup(0, 2); // fewer items than one row: no rows
    ASSERT_EQ(pool.TotalGroupSize(), 0);
    ScrollTo(500, 50);
    ScrollTo(-500, -50);
    EXPECT_EQ(pool.TopGroupIndex(), 0);
    pool.Clear();

    layout.ItemSize = {100, 0}; // no row pitch
    pool.SetLayout(layout);
    pool.Setup(0, 30);
    ScrollTo(500, 50);
    ScrollTo(-500, -50);
    EXPECT_EQ(pool.TopGroupIndex(), 0);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, ClearDestroysTheItemsAndLaterNotificationsDoNothing) {
    pool.Setup(0, 30);
    std::vector<engine::Handle<engine::RectTransform>> items = pool.Items();
    pool.Clear();
    EXPECT_TRUE(pool.Items().empty());
    runtime.Tick(0.016);
    for (const auto& item : items) {
        EXPECT_FALSE(item.IsAlive());
    }
    ScrollTo(500, 50);
    EXPECT_EQ(pool.TopGroupIndex(), 0);
}

TEST_F(VornVerticalScrollRectPoolControllerTest, StopsListeningWhenDestroyed) {
    engine::Destroy(host);
    runtime.Tick(0.016);
    EXPECT_FALSE(scroll.OnValueChanged.HasListeners());
}

} // namespace
