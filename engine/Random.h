#pragma once

#include <cstdint>

namespace engine {

// The engine's seeded generator (xorshift128).
class Random {
public:
    Random() { InitState(0); }

    void InitState(std::int32_t seed);

    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty. With the
    // bounds reversed the roles swap: the result lies in (maxExclusive, minInclusive].
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // A float in [minInclusive, maxInclusive]; both ends can occur.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();

private:
    std::uint32_t Next();

    std::uint32_t _s0 = 0;
    std::uint32_t _s1 = 0;
    std::uint32_t _s2 = 0;
    std::uint32_t _s3 = 0;
};

} // namespace engine
