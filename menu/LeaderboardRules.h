#pragma once

// The plain rules behind the tournament prize popup and the minigame result screens: row order, the
// player's own row, the ten-place climb with its merged board, the prize picture, the wide-screen scale
// and the doubled gold of the result page. No scene is needed to use them.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Assets::Scripts::LeaderboardRules {

// A new list of the same rows, ascending by rank; rows of equal rank keep their received order.
template <class Row> std::vector<Row> SortByRank(std::vector<Row> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.rank < b.rank; });
    return rows;
}

// A new list of the same rows, descending by score; rows of equal score keep their received order.
template <class Row> std::vector<Row> SortByScore(std::vector<Row> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    return rows;
}

// Whether a row is the signed-in player's: its id equals the player's exactly. Without a player id
// (not signed in yet) no row is the player's, not even one whose id is empty too.
inline bool IsOwnRow(const std::string& rowUserId, const std::string& userId) {
    return !userId.empty() && rowUserId == userId;
}

// The index of the player's first row, if any.
template <class Row>
std::optional<size_t> FindOwnRow(const std::vector<Row>& rows, const std::string& userId) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (IsOwnRow(rows[i].userId, userId)) {
            return i;
        }
    }
    return std::nullopt;
}

// The player is among the first three rows (of as many as there are).
template <class Row> bool IsInTopThree(const std::vector<Row>& rows, const std::string& userId) {
    const auto own = FindOwnRow(rows, userId);
    return own && *own < 3;
}

// A climb worth showing: both places below the podium, ten or more places gained, and the previous
// place at least two above the previous board's last row.
bool IsClimb(int previousRank, int currentRank, std::optional<int> previousLastRank);

// The board shown after a climb: the current rows, then every row of the previous board ranked below
// the copy's last row, the player's excepted, in the previous board's order. None when there is no
// climb (or either board lacks the player).
template <class Row>
std::optional<std::vector<Row>> MergeAfterClimb(const std::vector<Row>& previous,
                                                const std::vector<Row>& current, const std::string& userId) {
    const auto before = FindOwnRow(previous, userId);
    const auto now = FindOwnRow(current, userId);
    const int previousRank = before ? previous[*before].rank : -1;
    const int currentRank = now ? current[*now].rank : -1;
    const std::optional<int> last =
        previous.empty() ? std::nullopt : std::optional<int>(previous.back().rank);
    if (!IsClimb(previousRank, currentRank, last)) {
        return std::nullopt;
    }
    std::vector<Row> merged = current;
    const int below = merged.empty() ? 0 : merged.back().rank;
    for (const Row& row : previous) {
        if (row.rank > below && !IsOwnRow(row.userId, userId)) {
            merged.push_back(row);
        }
    }
    return merged;
}

// The three prize pictures of the tournament popup.
enum class PrizePicture { Prize25, Prize50, Prize100 };
struct Prize {
    PrizePicture picture;
    std::string text; // the digits, then a smaller K
};
// The picture and text of a prize amount; none for an amount without a picture of its own.
std::optional<Prize> PrizeFor(int coinAmount);

// Popups shrink on screens wider than the target (width divided by height); exactly the target does not.
inline bool IsWideScreen(float aspectRatio, float targetAspectRatio) {
    return aspectRatio > targetAspectRatio;
}

// The gold of a doubled claim and what it adds to the plain one.
struct DoubledGold {
    int total = 0;
    int extra = 0;
};
inline DoubledGold DoubleGold(int earned) {
    const int total = static_cast<int>(std::ceil(static_cast<double>(earned) * 2.0));
    return {total, total - earned};
}

} // namespace Assets::Scripts::LeaderboardRules
