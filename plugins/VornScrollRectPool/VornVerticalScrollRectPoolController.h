#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace engine

namespace Assets::Plugins::Vorn::VornScrollRectPool::Controller {

// What the scroll pool is set up with.
struct VornScrollPoolLayout {
    engine::Vector2 ItemSize;         // width, height
    engine::Vector2 ItemSpacing;      // horizontal, vertical
    int32_t ItemSizePerColumn = 1;    // items side by side in one row
    int32_t GroupBufferSize = 0;      // rows kept beyond the visible ones
    int32_t GroupShowOffset = 0;      // rows shown above the row of the requested start item
    bool IsConsecutiveLayout = false; // snake numbering: odd rows run right to left
    float TopPadding = 0.0f;
    float BottomPadding = 0.0f;
    float LeftPadding = 0.0f;
    float RightPadding = 0.0f;
};

// Shows a long vertical list, a fixed number of items to a row, through only the rows in view plus
// a few buffer rows: as the list scrolls, the row that left the view at one end moves to the other
// end and its items are told the data index they now show.
class VornVerticalScrollRectPoolController : public engine::Component {
public:
    ~VornVerticalScrollRectPoolController() override;

    void SetScrollRect(engine::ScrollRect* scrollRect);
    void SetScrollContainer(engine::RectTransform* scrollContainer);
    // Markers above and below the viewport: a row that passes one is moved to the other end.
    void SetScrollTopCheckTransform(engine::GameObject* marker);
    void SetScrollBottomCheckTransform(engine::GameObject* marker);
    // The item template; its root has a RectTransform and a component that is an IVornScrollPoolItem.
    void SetScrollItemPrefab(engine::Template scrollItemPrefab);
    void SetLayout(const VornScrollPoolLayout& layout) { _layout = layout; }

    // Lays the list out for totalItemSize items with the row of itemStartIndex near the top and
    // makes the item objects. A second call without Clear adds a second set of items.
    void Setup(int32_t itemStartIndex, int32_t totalItemSize);
    // Scrolls to the bottom end, or brings the given row to the top of the viewport.
    void SnapToGroup(int32_t groupSnapIndex, bool snapToBottom);
    // Destroys every item object.
    void Clear();

    float GetTotalItemHeight() const { return _layout.ItemSize.y + _layout.ItemSpacing.y; }
    float GetTotalItemWidth() const { return _layout.ItemSize.x + _layout.ItemSpacing.x; }

    int32_t TotalGroupSize() const { return _totalGroupSize; }
    int32_t VisibleGroupSize() const { return _visibleGroupSize; }
    int32_t TopGroupIndex() const { return _topGroupIndex; }
    int32_t BottomGroupIndex() const { return _bottomGroupIndex; }
    // Item objects, highest row first and each row left to right.
    const std::vector<engine::Handle<engine::RectTransform>>& Items() const {
        return _instantiatedPoolItemList;
    }

protected:
    void OnDestroy() override;

private:
    using ItemList = std::vector<engine::Handle<engine::RectTransform>>;

    // Runs on every scroll notification: moves at most one row.
    void UpdateContent();
    void CreateGroup(int32_t group);
    void MoveBottomGroupToTop();
    void MoveTopGroupToBottom();
    void RebuildEdgeGroups();
    void Subscribe();
    void Unsubscribe();
    int32_t ItemIndex(int32_t group, int32_t position, int32_t rowLength) const;

    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<engine::RectTransform> _scrollContainer;
    engine::Handle<engine::GameObject> _scrollTopCheckTransform;
    engine::Handle<engine::GameObject> _scrollBottomCheckTransform;
    engine::Template _scrollItemPrefab;
    VornScrollPoolLayout _layout;

    int32_t _totalGroupSize = 0;
    int32_t _visibleGroupSize = 0;
    int32_t _bottomGroupIndex = 0;
    int32_t _topGroupIndex = 0;
    ItemList _instantiatedPoolItemList;
    ItemList _instantiatedPoolItemTopGroupList;
    ItemList _instantiatedPoolItemBottomGroupList;

    engine::Subscription _valueChanged;
};

} // namespace Assets::Plugins::Vorn::VornScrollRectPool::Controller
