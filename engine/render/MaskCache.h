#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/render/Fonts.h"

namespace engine {

// Coverage masks kept between drawings, each under a key of what makes it, within a budget of bytes and of
// masks: a mask that does not fit makes room by letting go of the masks used longest ago. A popup scaling in
// draws its icons at a new size every frame; the sizes of the frames before stay kept while they are drawn.
class MaskCache {
public:
    MaskCache(std::size_t maxBytes, std::size_t maxMasks) : _maxBytes(maxBytes), _maxMasks(maxMasks) {}

    // The mask kept under the key, now the one used last; null when none is.
    const TextMask* Find(std::uint64_t key);
    // Keeps a mask under a key that has none. A mask larger than the whole budget is kept alone. The
    // reference stays valid until the next Keep.
    const TextMask& Keep(std::uint64_t key, TextMask mask);

    std::size_t Bytes() const { return _bytes; }
    std::size_t Count() const { return _order.size(); }

private:
    struct Entry {
        std::uint64_t key;
        TextMask mask;
    };

    std::size_t _maxBytes, _maxMasks, _bytes = 0;
    std::list<Entry> _order; // the one used last first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> _byKey;
};

} // namespace engine
