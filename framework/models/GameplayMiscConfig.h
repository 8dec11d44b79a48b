#pragma once

#include <string>

#include "platform/RecordFields.h"

namespace Assets::VornGames::Common::Scripts {

// The game's names for analytics events in four forms, and the game id its progress is saved under.
struct GameplayMiscConfig {
    std::string AnalyticsName;
    std::string AnalyticsNamePlain;
    std::string AnalyticsNameLowercase;
    std::string AnalyticsNameWithUnderline;
    std::string SaveProgressName;
    RECORD_FIELDS(AnalyticsName, AnalyticsNamePlain, AnalyticsNameLowercase, AnalyticsNameWithUnderline,
                  SaveProgressName)
};

struct GameplayMiscConfigJSON {
    std::string analyticsName;
    std::string analyticsNamePlain;
    std::string analyticsNameLowercase;
    std::string analyticsNameWithUnderline;
    std::string saveProgressName;
    RECORD_FIELDS(analyticsName, analyticsNamePlain, analyticsNameLowercase, analyticsNameWithUnderline,
                  saveProgressName)
};

} // namespace Assets::VornGames::Common::Scripts
