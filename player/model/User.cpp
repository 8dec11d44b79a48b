/*
 * Sets only what depends on the first opening; all other fields keep the defaults from their
 * declarations.
 */
#include "player/model/User.h"

#include <utility>

namespace Assets::Scripts {

User::User(std::string firstOpenVersion, int64_t firstOpenTimestamp, std::chrono::year_month localMonth)
    : FirstOpenVersion(std::move(firstOpenVersion)), FirstOpenTimestamp(firstOpenTimestamp),
      PreviousDailyChallengeData(localMonth), CurrentDailyChallengeData(localMonth) {}

} // namespace Assets::Scripts
