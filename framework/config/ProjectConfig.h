/*
 * Holds the product's identity as plain data in two parallel shapes that differ in the case of
 * each field's first letter. ProjectConfigController owns the upper-case record and fills it
 * through ReadSection.
 */
#pragma once

#include <string>

#include "platform/RecordFields.h"

namespace Assets::Scripts {

// The product's identity.
struct ProjectConfig {
    // The strings start empty and ReadSection replaces the record only after a successful read, so
    // a failed first load leaves them empty.
    std::string CompanyName;
    std::string GameId;
    std::string GameName;
    std::string GameNameWithSpace;
    std::string AnalyticsName;
    std::string AnalyticsNamePlain;
    std::string AnalyticsNameLowercase;
    std::string AnalyticsNameWithUnderline;
    std::string SaveProgressName;
    std::string IosAppId;
    std::string IosBundleId;
    std::string IosTeamId;
    std::string AndroidPackageName;
    std::string GooglePublicKey;
    // The initializer matters: unlike the strings, a bool without one would be indeterminate in a
    // default-constructed record.
    bool IsServerEventActive = false;
    // The list names all fifteen members, so a field added above needs an entry here as well.
    RECORD_FIELDS(CompanyName, GameId, GameName, GameNameWithSpace, AnalyticsName, AnalyticsNamePlain,
                  AnalyticsNameLowercase, AnalyticsNameWithUnderline, SaveProgressName, IosAppId, IosBundleId,
                  IosTeamId, AndroidPackageName, GooglePublicKey, IsServerEventActive)
};

// Carries the same fifteen fields as ProjectConfig. The types share no base, so a field added to
// one has to be added to the other by hand.
struct ProjectConfigJSON {
    std::string companyName;
    std::string gameId;
    std::string gameName;
    std::string gameNameWithSpace;
    std::string analyticsName;
    std::string analyticsNamePlain;
    std::string analyticsNameLowercase;
    std::string analyticsNameWithUnderline;
    std::string saveProgressName;
    std::string iosAppId;
    std::string iosBundleId;
    std::string iosTeamId;
    std::string androidPackageName;
    std::string googlePublicKey;
    bool isServerEventActive = false;
    RECORD_FIELDS(companyName, gameId, gameName, gameNameWithSpace, analyticsName, analyticsNamePlain,
                  analyticsNameLowercase, analyticsNameWithUnderline, saveProgressName, iosAppId, iosBundleId,
                  iosTeamId, androidPackageName, googlePublicKey, isServerEventActive)
};

} // namespace Assets::Scripts
