#pragma once

namespace Assets::Scripts {

// The pages of the menu's pager, left to right. Lists kept per page are indexed by page + 1.
enum class MenuPages { ShopMenu = -1, MainMenu = 0, DailyChallengeMenu = 1 };

inline constexpr int kMenuPageCount = 3;
constexpr int PageIndex(MenuPages page) {
    return static_cast<int>(page) + 1;
}

} // namespace Assets::Scripts
