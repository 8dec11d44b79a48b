/*
 * Keeps masks in a list ordered by last use, with a map from key to list node for lookup.
 */
#include "engine/render/MaskCache.h"

namespace engine {

const TextMask* MaskCache::Find(std::uint64_t key) {
    const auto it = _byKey.find(key);
    if (it == _byKey.end()) {
        return nullptr;
    }
    // Splicing relinks the node without copying, so the iterator in _byKey stays valid.
    _order.splice(_order.begin(), _order, it->second);
    return &it->second->mask;
}

const TextMask& MaskCache::Keep(std::uint64_t key, TextMask mask) {
    const std::size_t bytes = mask.coverage.size();
    // Stopping at an empty list is what lets an oversized mask in.
    while (!_order.empty() && (_order.size() >= _maxMasks || _bytes + bytes > _maxBytes)) {
        _bytes -= _order.back().mask.coverage.size();
        _byKey.erase(_order.back().key);
        _order.pop_back();
    }
    _order.push_front({key, std::move(mask)});
    _byKey[key] = _order.begin();
    _bytes += bytes;
    return _order.front().mask;
}

} // namespace engine
