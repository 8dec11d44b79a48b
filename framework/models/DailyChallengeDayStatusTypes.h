#pragma once

namespace Assets::Scripts {

// State of one day of the daily-challenge calendar; stored as these integers.
enum class DailyChallengeDayStatusTypes { Available = 0, Completed = 1, Failed = 2 };

} // namespace Assets::Scripts
