#pragma once

#include <cstdint>
#include <random>

namespace Assets::VornGames::Game::Scripts
{
// The random source of board generation and refill. Tests seed it.
class CalvixBoardRandom
{
public:
    explicit CalvixBoardRandom(uint64_t seed = std::random_device{}()) : _engine(seed) {}

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive)
    {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
    }
    // Value in [0, 1].
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine); }
    void Seed(uint64_t seed) { _engine.seed(seed); }

private:
    std::mt19937_64 _engine;
};
} // namespace Assets::VornGames::Game::Scripts
