#include "framework/utils/CustomRandom.h"

#include <cmath>

#include "framework/utils/CommonUtil.h"

namespace Assets::VornGames::Common::Scripts {

int64_t CustomRandom::Next() {
    // Two's-complement wrap like the original 64-bit arithmetic, without signed-overflow UB.
    const auto product = static_cast<uint64_t>(_seed) * static_cast<uint64_t>(_a) + static_cast<uint64_t>(_c);
    _seed = static_cast<int64_t>(product) % _m;
    return _seed;
}

int CustomRandom::NextRange(int start, int end) {
    Next();
    float f = static_cast<float>(_seed) / static_cast<float>(_m);
    f = CommonUtil::PrecisionRoundFloat(f, 6);
    const float span = f * static_cast<float>(static_cast<int64_t>(end) - start);
    return start + static_cast<int>(std::floor(span));
}

} // namespace Assets::VornGames::Common::Scripts
