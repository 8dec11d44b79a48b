/*
 * Steps a seed through a fixed linear recurrence and scales it into integer ranges; without an
 * explicit seed it starts from the local time.
 */
#include "framework/utils/CustomRandom.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/TimeSource.h"
#include "framework/utils/CommonUtil.h"

namespace Assets::VornGames::Common::Scripts {

namespace {

// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr int64_t kTicksPerMillisecond = 10000;

// Prefers the current runtime's clock; without a runtime, the device's UTC time is shifted by its
// offset.
int64_t LocalNowTicks() {
    int64_t localMs = 0;
    if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull()) {
        localMs = runtime->GetTime().LocalNowMilliseconds();
    } else {
        const engine::SystemTimeSource device;
        localMs = device.UtcNowMilliseconds() + static_cast<int64_t>(device.UtcOffsetSeconds()) * 1000;
    }
    return kTicksAtUnixEpoch + localMs * kTicksPerMillisecond;
}

} // namespace

CustomRandom::CustomRandom() : _seed(SeedFromTicks(LocalNowTicks())) {}

int64_t CustomRandom::Next() {
    // Two's-complement wrap like the original 64-bit arithmetic, without signed-overflow UB.
    const auto product = static_cast<uint64_t>(_seed) * static_cast<uint64_t>(_a) + static_cast<uint64_t>(_c);
    // The signed remainder stays strictly between -_m and _m. Seed 1 gives 16525 + 10139043 =
    // 10155568.
    _seed = static_cast<int64_t>(product) % _m;
    return _seed;
}

int CustomRandom::NextRange(int start, int end) {
    Next();
    float f = static_cast<float>(_seed) / static_cast<float>(_m);
    f = CommonUtil::PrecisionRoundFloat(f, 6);
    // Subtracting in 64 bits keeps a wide range from overflowing. Seed 10155568 gives f =
    // 0.236356, so NextRange(10, 20) returns 12.
    const float span = f * static_cast<float>(static_cast<int64_t>(end) - start);
    return start + static_cast<int>(std::floor(span));
}

} // namespace Assets::VornGames::Common::Scripts
