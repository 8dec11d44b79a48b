#include "tests/board/BoardFixture.h"

#include <benchmark/benchmark.h>

using namespace boardtest;

namespace {
// A full 8 by 5 board with no move left: a 2 by 2 tiling of four tiers, so no two neighbours match,
// diagonals included. Both searches have to visit every block and every neighbour.
struct NoMoveBoard {
    Board b;
    NoMoveBoard() {
        std::vector<std::vector<int>> tiers(8, std::vector<int>(5));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 5; ++x)
                tiers[static_cast<std::size_t>(7 - y)][static_cast<std::size_t>(x)] =
                    1 + (x % 2) + 2 * (y % 2);
        b.Load(tiers);
    }
};

void BM_CheckGameOverFullBoardNoMove(benchmark::State& state) {
    NoMoveBoard board;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.b.board.CheckGameOver());
}
BENCHMARK(BM_CheckGameOverFullBoardNoMove);

void BM_FindHintsFullBoardNoMove(benchmark::State& state) {
    NoMoveBoard board;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.b.board.FindHints());
}
BENCHMARK(BM_FindHintsFullBoardNoMove);
} // namespace
