/*
 * Keeps a small window of item objects over a long list and recycles them a row at a time. Setup
 * sizes the content, scrolls to the start row and creates the rows that ComputeScrollPoolRows
 * chose; it does nothing unless the scroll rect and container are set first. After that, scroll
 * notifications reach UpdateContent, which compares the edge rows with the two markers and lets
 * one row change ends. The main item list is kept in order from top to bottom, and the two edge
 * lists are copies of its ends that have to be rebuilt after each change.
 */
#include "plugins/VornScrollRectPool/VornVerticalScrollRectPoolController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "plugins/VornScrollRectPool/IVornScrollPoolItem.h"
#include "plugins/VornScrollRectPool/VornScrollPoolRows.h"

namespace Assets::Plugins::Vorn::VornScrollRectPool::Controller {

namespace {

using Model::IVornScrollPoolItem;

// The item interface is not an engine component type, so the components are searched with
// dynamic_cast. The first match gets the index and ends the search; an object without one is left
// as it is.
void SetupItem(engine::RectTransform& item, int32_t index) {
    for (const auto& component : item.GetGameObject().Components()) {
        if (auto* poolItem = dynamic_cast<IVornScrollPoolItem*>(component.get())) {
            poolItem->Setup(index);
            return;
        }
    }
}

// Both anchors must be the same point, with x 0 and y 0 or 1. A stretched or centred anchor fails
// the test, and CreateGroup then centres the row.
bool IsCornerAnchored(const engine::RectTransform& item) {
    const engine::Vector2 min = item.AnchorMin();
    const engine::Vector2 max = item.AnchorMax();
    return min == max && (min == engine::Vector2(0, 0) || min == engine::Vector2(0, 1));
}

} // namespace

// The scroll callback captures a bare this, so the subscription has to end before the object does.
VornVerticalScrollRectPoolController::~VornVerticalScrollRectPoolController() {
    Unsubscribe();
}

void VornVerticalScrollRectPoolController::OnDestroy() {
    Unsubscribe();
}

void VornVerticalScrollRectPoolController::SetScrollRect(engine::ScrollRect* scrollRect) {
    // The old subscription goes before the new rect is stored, so a single scroll rect drives the
    // pool at a time. With null, Subscribe finds nothing to attach to.
    Unsubscribe();
    _scrollRect = scrollRect;
    Subscribe();
}

void VornVerticalScrollRectPoolController::SetScrollContainer(engine::RectTransform* scrollContainer) {
    _scrollContainer = scrollContainer;
}

void VornVerticalScrollRectPoolController::SetScrollTopCheckTransform(engine::GameObject* marker) {
    _scrollTopCheckTransform = marker;
}

void VornVerticalScrollRectPoolController::SetScrollBottomCheckTransform(engine::GameObject* marker) {
    _scrollBottomCheckTransform = marker;
}

void VornVerticalScrollRectPoolController::SetScrollItemPrefab(engine::Template scrollItemPrefab) {
    _scrollItemPrefab = std::move(scrollItemPrefab);
}

void VornVerticalScrollRectPoolController::Subscribe() {
    if (engine::ScrollRect* scrollRect = _scrollRect.Get()) {
        _valueChanged = scrollRect->OnValueChanged.Subscribe([this](engine::Vector2) { UpdateContent(); });
    }
}

void VornVerticalScrollRectPoolController::Unsubscribe() {
    _valueChanged.Reset();
}

// With 4 items to a row, row 1 covers indices 4 to 7. In the consecutive layout its position 0
// gives 4 + 3 - 0 = 7 and its position 3 gives 4, while even rows keep running left to right.
int32_t VornVerticalScrollRectPoolController::ItemIndex(int32_t group, int32_t position,
                                                        int32_t rowLength) const {
    const bool reversed = _layout.IsConsecutiveLayout && group % 2 != 0;
    return group * _layout.ItemSizePerColumn + (reversed ? rowLength - 1 - position : position);
}

void VornVerticalScrollRectPoolController::Setup(int32_t itemStartIndex, int32_t totalItemSize) {
    engine::RectTransform* content = _scrollContainer.Get();
    engine::ScrollRect* scrollRect = _scrollRect.Get();
    if (content == nullptr || scrollRect == nullptr || _layout.ItemSizePerColumn <= 0) {
        return;
    }
    const engine::RectTransform* viewport = scrollRect->Viewport();
    // Without a viewport the height counts as 0, which makes the visible row count 0.
    const float viewportHeight = viewport != nullptr ? viewport->GetRect().height : 0.0f;
    const float rowPitch = GetTotalItemHeight();

    const Model::VornScrollPoolRows rows = Model::ComputeScrollPoolRows(
        itemStartIndex, totalItemSize, _layout.ItemSizePerColumn, _layout.GroupBufferSize,
        _layout.GroupShowOffset, viewportHeight, rowPitch);
    _totalGroupSize = rows.TotalGroupSize;
    _visibleGroupSize = rows.VisibleGroupSize;
    _topGroupIndex = rows.TopGroupIndex;
    _bottomGroupIndex = rows.BottomGroupIndex;

    // 20 rows at a pitch of 110 with paddings of 10 and 30 make a content height of 2240.
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                       rowPitch * static_cast<float>(_totalGroupSize) + _layout.TopPadding +
                                           _layout.BottomPadding);
    // On a first set-up the item list is still empty here, so a scroll notification raised by this
    // move returns early from UpdateContent.
    SnapToGroup(rows.SnapGroupIndex, rows.SnapToBottom);

    // The order matters: rows are appended from top to bottom because RebuildEdgeGroups takes the
    // two ends of the list as the edge rows.
    for (int32_t group = _topGroupIndex; group <= _bottomGroupIndex; ++group) {
        CreateGroup(group);
    }
    RebuildEdgeGroups();
}

void VornVerticalScrollRectPoolController::CreateGroup(int32_t group) {
    engine::RectTransform* content = _scrollContainer.Get();
    const int32_t itemsPerRow = _layout.ItemSizePerColumn;
    const float width = _layout.ItemSize.x;
    const float height = _layout.ItemSize.y;
    for (int32_t position = 0; position < itemsPerRow; ++position) {
        engine::GameObject& object = _scrollItemPrefab.Instantiate(&content->GetGameObject());
        engine::RectTransform* item = object.GetComponent<engine::RectTransform>();
        // An item that cannot be positioned is destroyed at once rather than left in the content
        // without an entry in the list.
        if (item == nullptr) {
            object.GetRuntime().Destroy(object);
            continue;
        }
        SetupItem(*item, ItemIndex(group, position, itemsPerRow));

        // The y is that of the item's centre, negative because rows hang downward. With a height
        // of 100 and a spacing of 10, row 0 sits at -60 and row 1 at -170.
        const float y =
            -(height / 2.0f + _layout.ItemSpacing.y + GetTotalItemHeight() * static_cast<float>(group));
        // Items anchored at a left corner line up from the left margin; others centre the row.
        const float x =
            IsCornerAnchored(*item)
                ? _layout.LeftPadding + width / 2.0f + GetTotalItemWidth() * static_cast<float>(position)
                : GetTotalItemWidth() *
                      (static_cast<float>(position) - static_cast<float>(itemsPerRow - 1) / 2.0f);
        // For three items of width 100 and spacing 10, a centred row has x values of -110, 0 and
        // 110; a left-anchored row with padding 20 has 70, 180 and 290.
        item->SetAnchoredPosition({x, y});
        // Activation comes last, so an object that starts out inactive first appears with its data
        // and position in place.
        object.SetActive(true);
        _instantiatedPoolItemList.emplace_back(item);
    }
}

// Derives both edge lists from the ordered item list. With 3 items to a row and 15 objects, the
// top row is entries 0 to 2 and the bottom row entries 12 to 14.
void VornVerticalScrollRectPoolController::RebuildEdgeGroups() {
    const auto itemsPerRow = static_cast<std::size_t>(std::max(_layout.ItemSizePerColumn, 0));
    _instantiatedPoolItemTopGroupList.clear();
    if (_instantiatedPoolItemList.size() < itemsPerRow || itemsPerRow == 0) {
        _instantiatedPoolItemTopGroupList.assign(_instantiatedPoolItemList.begin(),
                                                 _instantiatedPoolItemList.end());
        return;
    }
    _instantiatedPoolItemTopGroupList.assign(_instantiatedPoolItemList.begin(),
                                             _instantiatedPoolItemList.begin() +
                                                 static_cast<std::ptrdiff_t>(itemsPerRow));
    _instantiatedPoolItemBottomGroupList.assign(_instantiatedPoolItemList.end() -
                                                    static_cast<std::ptrdiff_t>(itemsPerRow),
                                                _instantiatedPoolItemList.end());
}

void VornVerticalScrollRectPoolController::UpdateContent() {
    // Nothing to measure before the first set-up, and nothing to scroll through without rows.
    if (_instantiatedPoolItemList.empty() || _totalGroupSize <= 0 || GetTotalItemHeight() <= 0.0f ||
        _instantiatedPoolItemTopGroupList.empty() || _instantiatedPoolItemBottomGroupList.empty()) {
        return;
    }
    // The first item stands for its whole row, since CreateGroup gives the items of a row the same
    // y.
    const engine::RectTransform* bottomItem = _instantiatedPoolItemBottomGroupList.front().Get();
    const engine::RectTransform* topItem = _instantiatedPoolItemTopGroupList.front().Get();
    const engine::GameObject* bottomMarker = _scrollBottomCheckTransform.Get();
    const engine::GameObject* topMarker = _scrollTopCheckTransform.Get();
    const engine::ScrollRect* scrollRect = _scrollRect.Get();
    if (bottomItem == nullptr || topItem == nullptr || bottomMarker == nullptr || topMarker == nullptr ||
        scrollRect == nullptr) {
        return;
    }
    const float velocity = scrollRect->Velocity().y;
    // World positions are compared because the markers need not share a parent with the items.
    const float bottomY = bottomItem->GetTransform().Position().y;
    const float topY = topItem->GetTransform().Position().y;
    // A negative velocity moves the content down toward earlier rows, so the bottom row is reused
    // once it has sunk to its marker, provided a row above is left to show. At zero velocity no
    // row moves.
    if (velocity < 0.0f) {
        if (bottomY <= bottomMarker->GetTransform().Position().y && _topGroupIndex > 0) {
            MoveBottomGroupToTop();
        }
    } else if (topY >= topMarker->GetTransform().Position().y && velocity > 0.0f &&
               _bottomGroupIndex < _totalGroupSize - 1) {
        // The upper limit counts full rows: in a list of 20, the last move downward brings in row
        // 19.
        MoveTopGroupToBottom();
    }
}

// Turns the bottom row's objects into the row above the current top one. Each item gets its new
// index, is placed one pitch above the item in the same column and goes to the front of the list.
// The caller has to make sure that _topGroupIndex is above 0, or the new row would be negative.
void VornVerticalScrollRectPoolController::MoveBottomGroupToTop() {
    const int32_t group = _topGroupIndex - 1;
    const ItemList bottom = _instantiatedPoolItemBottomGroupList;
    const ItemList& top = _instantiatedPoolItemTopGroupList;
    const auto count = static_cast<int32_t>(bottom.size());
    // Runs from right to left because each item is inserted at the front: handling 2, 1, 0 leaves
    // 0, 1, 2 in the list.
    for (int32_t k = count - 1; k >= 0; --k) {
        engine::RectTransform* item = bottom[static_cast<std::size_t>(k)].Get();
        const engine::RectTransform* above =
            k < static_cast<int32_t>(top.size()) ? top[static_cast<std::size_t>(k)].Get() : nullptr;
        if (item == nullptr || above == nullptr) {
            continue;
        }
        SetupItem(*item, ItemIndex(group, k, count));
        const engine::Vector3 local = above->GetTransform().LocalPosition();
        item->GetTransform().SetLocalPosition({local.x, local.y + GetTotalItemHeight(), 0.0f});
        // The erase has to come first; after the insert it would remove both entries of the item.
        std::erase(_instantiatedPoolItemList, bottom[static_cast<std::size_t>(k)]);
        _instantiatedPoolItemList.insert(_instantiatedPoolItemList.begin(),
                                         bottom[static_cast<std::size_t>(k)]);
    }
    // Both indices move together, so the window keeps its number of rows.
    --_topGroupIndex;
    --_bottomGroupIndex;
    RebuildEdgeGroups();
}

void VornVerticalScrollRectPoolController::MoveTopGroupToBottom() {
    const int32_t group = _bottomGroupIndex + 1;
    const ItemList top = _instantiatedPoolItemTopGroupList;
    const ItemList& bottom = _instantiatedPoolItemBottomGroupList;
    const auto count = static_cast<int32_t>(top.size());
    // Runs from left to right, since appending keeps the order of the row; otherwise this mirrors
    // MoveBottomGroupToTop, with items placed one pitch below the old bottom row.
    for (int32_t k = 0; k < count; ++k) {
        engine::RectTransform* item = top[static_cast<std::size_t>(k)].Get();
        const engine::RectTransform* below =
            k < static_cast<int32_t>(bottom.size()) ? bottom[static_cast<std::size_t>(k)].Get() : nullptr;
        if (item == nullptr || below == nullptr) {
            continue;
        }
        SetupItem(*item, ItemIndex(group, k, count));
        const engine::Vector3 local = below->GetTransform().LocalPosition();
        item->GetTransform().SetLocalPosition({local.x, local.y - GetTotalItemHeight(), 0.0f});
        std::erase(_instantiatedPoolItemList, top[static_cast<std::size_t>(k)]);
        _instantiatedPoolItemList.push_back(top[static_cast<std::size_t>(k)]);
    }
    ++_topGroupIndex;
    ++_bottomGroupIndex;
    RebuildEdgeGroups();
}

// Moves the content only. It neither creates nor recycles items, so the pool's window of rows
// stays where it was.
void VornVerticalScrollRectPoolController::SnapToGroup(int32_t groupSnapIndex, bool snapToBottom) {
    if (snapToBottom) {
        if (engine::ScrollRect* scrollRect = _scrollRect.Get()) {
            scrollRect->SetVerticalNormalizedPosition(0.0f);
        }
        return;
    }
    if (engine::RectTransform* content = _scrollContainer.Get()) {
        // Rows hang down from the content's top edge; raising the content by whole rows brings
        // the wanted row to the top of the viewport.
        content->SetAnchoredPosition(
            {content->AnchoredPosition().x, static_cast<float>(groupSnapIndex) * GetTotalItemHeight()});
    }
}

void VornVerticalScrollRectPoolController::Clear() {
    if (_instantiatedPoolItemList.empty()) {
        return;
    }
    // Handles of objects that are already gone give null and are skipped. The edge lists keep
    // their old handles, but UpdateContent stops at the empty item list before it reads them.
    for (const auto& item : _instantiatedPoolItemList) {
        if (engine::RectTransform* live = item.Get()) {
            live->GetRuntime().Destroy(live->GetGameObject());
        }
    }
    _instantiatedPoolItemList.clear();
}

} // namespace Assets::Plugins::Vorn::VornScrollRectPool::Controller
