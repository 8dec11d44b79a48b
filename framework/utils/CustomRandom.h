#pragma once

#include <cstdint>

namespace Assets::VornGames::Common::Scripts {

// A small linear congruential generator with fixed constants, so that the same seed always gives the
// same sequence on every device (default nicknames and daily-challenge target scores rely on that).
class CustomRandom {
public:
    // Seeds from the device's local clock (100 ns ticks since 0001-01-01, modulo _m).
    CustomRandom();
    explicit CustomRandom(int64_t seed) : _seed(seed) {}

    // Advances the seed and returns it.
    int64_t Next();
    // Advances the seed and returns start + floor(f * (end - start)) with f = seed / _m rounded to six
    // decimals; the 21 largest seeds round f to 1 and give `end` itself.
    int NextRange(int start, int end);

    int64_t Seed() const { return _seed; }

    static constexpr int64_t _m = 42967296;
    static constexpr int64_t _a = 16525;
    static constexpr int64_t _c = 10139043;

    // The clock seed for a given local date-time in 100 ns ticks since 0001-01-01.
    static int64_t SeedFromTicks(int64_t ticks) { return ticks % _m; }

private:
    int64_t _seed;
};

} // namespace Assets::VornGames::Common::Scripts
