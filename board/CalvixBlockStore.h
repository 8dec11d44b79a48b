#pragma once

#include "board/CalvixBlockRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Assets::VornGames::Game::Scripts {
// Refers to one block on the board. A handle outlives its block safely: once the block has gone back to
// the store, the handle no longer resolves (its generation no longer matches the slot's).
struct CalvixBlockHandle {
    uint32_t Slot = UINT32_MAX;
    uint32_t Generation = 0;

    constexpr bool IsNull() const { return Slot == UINT32_MAX; }
    explicit constexpr operator bool() const { return !IsNull(); }
    constexpr bool operator==(const CalvixBlockHandle&) const = default;
};

// The record half of a block: what the board's rules read and write. Its picture, if any, follows it.
struct CalvixBlockState : CalvixBlockItemData {
    // Where the block stands now (it only differs from TargetPosition while it drops).
    Vector3 Position;
    bool IsActivated = false; // released for play
    bool IsDestroyed = false;

    void Apply(const CalvixBlockItemData& data) { static_cast<CalvixBlockItemData&>(*this) = data; }
    CalvixBlockItemData ToItemData() const { return *this; }
};

// A pool of block records. Slots are reused; it grows whenever every slot is taken, so a spawn always
// yields a block.
class CalvixBlockStore {
public:
    CalvixBlockHandle Spawn(const CalvixBlockItemData& data, Vector3 position);
    // Returns the block to the pool; its handles stop resolving. Nothing for a stale handle.
    bool Despawn(CalvixBlockHandle handle);
    // Every block back to the pool; beforeDespawn (optional) sees each while it still resolves.
    void DespawnAll(const std::function<void(CalvixBlockHandle)>& beforeDespawn = {});

    CalvixBlockState* Get(CalvixBlockHandle handle) {
        return const_cast<CalvixBlockState*>(static_cast<const CalvixBlockStore*>(this)->Get(handle));
    }
    const CalvixBlockState* Get(CalvixBlockHandle handle) const;
    bool IsAlive(CalvixBlockHandle handle) const { return Get(handle) != nullptr; }

    std::size_t CountAlive() const { return _alive; }
    std::size_t Capacity() const { return _slots.size(); }

private:
    struct Slot {
        CalvixBlockState State;
        uint32_t Generation = 1;
        bool InUse = false;
    };
    std::vector<std::unique_ptr<Slot>> _slots; // each slot stays where it is while the store grows
    std::vector<uint32_t> _free;
    std::size_t _alive = 0;
};
} // namespace Assets::VornGames::Game::Scripts
