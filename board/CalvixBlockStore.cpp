/*
 * Hands out block records by slot index and generation, and both must match for a handle to
 * resolve. Spawn refills the slot freed last before it adds one.
 */
#include "board/CalvixBlockStore.h"

#include <memory>

namespace Assets::VornGames::Game::Scripts {
CalvixBlockHandle CalvixBlockStore::Spawn(const CalvixBlockItemData& data, Vector3 position) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<Slot>());
    }
    Slot& slot = *_slots[index];
    slot.InUse = true;
    // Clears what the slot's last block left, such as IsDestroyed, which Apply does not touch.
    slot.State = CalvixBlockState{};
    slot.State.Apply(data);
    slot.State.Position = position;
    ++_alive;
    return {index, slot.Generation};
}

bool CalvixBlockStore::Despawn(CalvixBlockHandle handle) {
    if (!IsAlive(handle))
        return false;
    Slot& slot = *_slots[handle.Slot];
    slot.InUse = false;
    slot.State.IsDestroyed = true;
    slot.State.IsActivated = false;
    // With slot 3 at generation 1, handle {3, 1} fails from here on and the slot's next block gets
    // {3, 2}.
    ++slot.Generation;
    _free.push_back(handle.Slot);
    --_alive;
    return true;
}

void CalvixBlockStore::DespawnAll(const std::function<void(CalvixBlockHandle)>& beforeDespawn) {
    // The size is read again on each pass, so a block that beforeDespawn spawns into a later slot
    // goes too.
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i]->InUse)
            continue;
        const CalvixBlockHandle handle{i, _slots[i]->Generation};
        if (beforeDespawn)
            beforeDespawn(handle);
        Despawn(handle);
    }
}

const CalvixBlockState* CalvixBlockStore::Get(CalvixBlockHandle handle) const {
    if (handle.Slot >= _slots.size())
        return nullptr;
    const Slot& slot = *_slots[handle.Slot];
    return slot.InUse && slot.Generation == handle.Generation ? &slot.State : nullptr;
}
} // namespace Assets::VornGames::Game::Scripts
