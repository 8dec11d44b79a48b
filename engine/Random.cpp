/*
 * Steps a four-word xorshift state seeded from one integer, so equal seeds followed by equal calls
 * give equal results.
 */
#include "engine/Random.h"

namespace engine {

void Random::InitState(std::int32_t seed) {
    _s0 = static_cast<std::uint32_t>(seed);
    // The added 1 keeps the state from being all zero, where xorshift would stay: seed 0 gives 0,
    // 1, 1812433254 and so on.
    _s1 = _s0 * 1812433253u + 1u;
    _s2 = _s1 * 1812433253u + 1u;
    _s3 = _s2 * 1812433253u + 1u;
}

std::uint32_t Random::Next() {
    std::uint32_t t = _s0 ^ (_s0 << 11);
    _s0 = _s1;
    _s1 = _s2;
    _s2 = _s3;
    _s3 = _s3 ^ (_s3 >> 19) ^ t ^ (t >> 8);
    return _s3;
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    if (minInclusive < maxExclusive) {
        // Widened first, as the span can exceed 32 signed bits.
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(Next() % span));
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(minInclusive) - maxExclusive);
    // Counts down from the first bound: Range(5, 2) has span 3 and gives 5, 4 or 3.
    return static_cast<std::int32_t>(minInclusive - static_cast<std::int64_t>(Next() % span));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
