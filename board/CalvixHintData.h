#pragma once

#include "board/CalvixBlockStore.h"

#include <vector>

namespace Assets::VornGames::Game::Scripts {
// Two neighbouring blocks of equal tier: a move the player can still make.
struct CalvixHintData {
    int32_t BlockTier = 0;
    std::vector<CalvixBlockHandle> MatchBlockItemsList;

    CalvixHintData() = default;
    CalvixHintData(int32_t blockTier, std::vector<CalvixBlockHandle> matchBlockItemsList)
        : BlockTier(blockTier), MatchBlockItemsList(std::move(matchBlockItemsList)) {}
};

// The bright colour a hinted block flashes to.
constexpr Color32 HintFlashColor(Color32 c) {
    auto lift = [](uint8_t v, uint8_t cap, uint8_t add) {
        return static_cast<uint8_t>((v < cap ? v : cap) + add);
    };
    return {lift(c.r, 181, 74), lift(c.g, 189, 66), lift(c.b, 214, 41), 255};
}
} // namespace Assets::VornGames::Game::Scripts
