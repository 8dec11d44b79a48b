// The player record's two server sync queues: gold transactions and game ends waiting for the game
// server, oldest first, each id at most once, each queue bounded.

#include <algorithm>

#include <fmt/format.h>

#include "engine/Console.h"
#include "player/UserController.h"

namespace Assets::Scripts {

namespace {

// The pointer leads into the queue itself and becomes invalid when items are added or removed, so
// callers should not keep it across such a change.
template <class Item> const Item* FindWithId(const std::vector<Item>& queue, std::string_view id) {
    auto found = std::find_if(queue.begin(), queue.end(), [&](const Item& item) { return item.Id == id; });
    return found != queue.end() ? &*found : nullptr;
}

// Returns copies, read from the back of the queue: of a, b, c with getCount 2 the result is c, b.
// A count larger than the queue returns everything.
template <class Item> std::vector<Item> NewestFirst(const std::vector<Item>& queue, int getCount) {
    std::vector<Item> newest;
    if (getCount <= 0 || queue.empty()) {
        return newest;
    }
    // The cast relies on the check above, since a negative count would turn into a huge unsigned
    // number.
    const std::size_t count = std::min(queue.size(), static_cast<std::size_t>(getCount));
    newest.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        newest.push_back(queue[queue.size() - 1 - i]);
    }
    return newest;
}

// Removes at most one item per listed id and ignores unknown ids. The answer says whether the
// queue held anything beforehand, not whether an item was removed, so callers may save an
// unchanged queue.
template <class Item> bool RemoveWithIds(std::vector<Item>& queue, const std::vector<std::string>& ids) {
    if (queue.empty()) {
        return false;
    }
    for (const std::string& id : ids) {
        auto found =
            std::find_if(queue.begin(), queue.end(), [&](const Item& item) { return item.Id == id; });
        if (found != queue.end()) {
            queue.erase(found);
        }
    }
    return true;
}

// Cuts from the back, the same end that NewestFirst reads: of a, b, c with removeCount 2 only a
// stays.
template <class Item> bool RemoveNewest(std::vector<Item>& queue, int removeCount) {
    if (queue.empty()) {
        return false;
    }
    // A zero or negative count becomes 0 before the cast, and the size limits it from above, so
    // the subtraction below cannot wrap around.
    const std::size_t count =
        removeCount <= 0 ? 0 : std::min(queue.size(), static_cast<std::size_t>(removeCount));
    queue.resize(queue.size() - count);
    return true;
}

} // namespace

void UserController::LogDroppedOldest(std::string_view listName, std::size_t dropped,
                                      std::size_t bound) const {
    // The same text goes to the console and to the support log, so a loss of queued items can be
    // traced in either.
    const std::string message = fmt::format("{}: the oldest {} entries were dropped to keep the list at {}.",
                                            listName, dropped, bound);
    engine::Console::LogWarning("UserController: " + message);
    SupportLog(message);
}

void UserController::SetGoldTransactionServerSyncItems(std::vector<GoldTransactionServerSyncItem> items) {
    // The list is cut to its bound before it is stored, so an oversized list never replaces the
    // queue.
    KeepNewest(items, kMaxGoldTransactionServerSyncItems, "GoldTransactionServerSyncItems", *this);
    Store(&User::GoldTransactionServerSyncItems, std::move(items));
}

void UserController::SetLevelEndServerSyncItems(std::vector<LevelEndServerSyncItem> items) {
    KeepNewest(items, kMaxLevelEndServerSyncItems, "LevelEndServerSyncItems", *this);
    Store(&User::LevelEndServerSyncItems, std::move(items));
}

void UserController::AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem item) {
    auto& queue = _localUserData.GoldTransactionServerSyncItems;
    // An item whose id is already queued is ignored and the earlier one stays, so adding the same
    // transaction twice does not queue it twice. The id is read here, before the item is moved
    // below.
    if (FindWithId(queue, item.Id) != nullptr) {
        return;
    }
    queue.push_back(std::move(item));
    // Trimming follows the append, so in a full queue the oldest entry makes room for the new
    // item.
    KeepNewest(queue, kMaxGoldTransactionServerSyncItems, "GoldTransactionServerSyncItems", *this);
    SaveUserDataToLocal();
}

void UserController::AddLevelEndServerSyncItem(LevelEndServerSyncItem item) {
    auto& queue = _localUserData.LevelEndServerSyncItems;
    // Same rule as for gold: the first game end with an id stays, and a repeat changes and saves
    // nothing.
    if (FindWithId(queue, item.Id) != nullptr) {
        return;
    }
    queue.push_back(std::move(item));
    KeepNewest(queue, kMaxLevelEndServerSyncItems, "LevelEndServerSyncItems", *this);
    SaveUserDataToLocal();
}

const GoldTransactionServerSyncItem*
UserController::GetGoldTransactionServerSyncItemWithId(std::string_view id) const {
    return FindWithId(_localUserData.GoldTransactionServerSyncItems, id);
}

const LevelEndServerSyncItem* UserController::GetLevelEndServerSyncItemWithId(std::string_view id) const {
    return FindWithId(_localUserData.LevelEndServerSyncItems, id);
}

std::vector<GoldTransactionServerSyncItem>
UserController::GetGoldTransactionServerSyncItemsWithCount(int getCount) const {
    return NewestFirst(_localUserData.GoldTransactionServerSyncItems, getCount);
}

std::vector<LevelEndServerSyncItem> UserController::GetLevelEndServerSyncItemsWithCount(int getCount) const {
    return NewestFirst(_localUserData.LevelEndServerSyncItems, getCount);
}

void UserController::RemoveGoldTransactionServerSyncItemsWithIdList(
    const std::vector<std::string>& idListToRemove) {
    // Removal by id does not depend on position, so items queued after a batch was read stay in
    // place.
    if (RemoveWithIds(_localUserData.GoldTransactionServerSyncItems, idListToRemove)) {
        SaveUserDataToLocal();
    }
}

void UserController::RemoveLevelEndServerSyncItemsWithIdList(const std::vector<std::string>& idListToRemove) {
    if (RemoveWithIds(_localUserData.LevelEndServerSyncItems, idListToRemove)) {
        SaveUserDataToLocal();
    }
}

void UserController::RemoveGoldTransactionServerSyncItemsWithCount(int removeCount) {
    // Counts from the newest end at the time of the call. If items were added since
    // GetGoldTransactionServerSyncItemsWithCount, they are the first to go; removal by id avoids
    // that.
    if (RemoveNewest(_localUserData.GoldTransactionServerSyncItems, removeCount)) {
        SaveUserDataToLocal();
    }
}

void UserController::RemoveLevelEndServerSyncItemsWithCount(int removeCount) {
    // An empty queue skips the save; otherwise the record is saved even when removeCount is zero
    // or negative.
    if (RemoveNewest(_localUserData.LevelEndServerSyncItems, removeCount)) {
        SaveUserDataToLocal();
    }
}

} // namespace Assets::Scripts
