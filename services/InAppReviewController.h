#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "platform/InAppReview.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class UrlOpener;
}

namespace Assets::Scripts {

// Asks the store for a review card when the rate-us popup sends the player to rate the game. A card's
// information is prepared when the popup opens and is good for 60 s and one launch; a request after
// that prepares again first. Whenever the store cannot show the card, the game's store page opens
// instead ("market://details?id=" and the package name) and the caller learns false.
class AndroidInAppReviewController : public engine::Component {
public:
    using BoolCallback = std::function<void(bool)>;
    static constexpr int64_t kPreparedForSeconds = 60;
    static constexpr const char* kRateUrl = "market://details?id={0}";

    void UseServices(platform::InAppReview& review, platform::UrlOpener& urls);

    void PrepareInAppReview(BoolCallback onPrepareComplete);
    void RequestInAppReview(BoolCallback onRequestComplete);
    // Drop the answer of the running request or launch.
    void StopRequestReviewFlow() { ++_requestGeneration; }
    void StopLaunchReviewFlow() { ++_launchGeneration; }

    // The store page of this game.
    std::string StorePageAddress() const;
    bool IsPrepared() const { return _reviewInfo.has_value(); }

private:
    void OpenStorePage();
    int64_t Now() const;

    platform::InAppReview* _review = nullptr;
    platform::UrlOpener* _urls = nullptr;
    std::optional<platform::InAppReview::ReviewInfo> _reviewInfo;
    int64_t _lastPreparedTimestamp = 0;
    int _requestGeneration = 0;
    int _launchGeneration = 0;
    ::VornLog::VornLogController _logController{::VornLog::VornLogLevels::Log,
                                                "AndroidInAppReviewController"};
};

// The other mobile platform's review; nothing to do here.
class IosInAppReviewController : public engine::Component {};

} // namespace Assets::Scripts
