#pragma once

namespace Assets::Scripts {

// The kinds of daily gift; sent to the game server as these integers.
enum class DailyGiftTypes { OneTimeFree = 10, ThreeTimeWithAd = 20, OneTimeWithAd = 30 };

} // namespace Assets::Scripts
