#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/AdvertisementController.h"

namespace testing_support {

// A rewarded video the test loads and closes itself: `loaded` says whether one is ready, the shown
// placements are kept, and `Close` ends the video that is up.
class ScriptedRewardedAds : public Assets::Scripts::AdvertisementController {
public:
    bool loaded = false;
    std::vector<std::string> placements;
    BoolCallback pendingClose;
    bool IsRewardedVideoLoaded() const override { return loaded; }
    void ShowRewardedVideo(const std::string& placement, BoolCallback, BoolCallback onClosed) override {
        placements.push_back(placement);
        pendingClose = std::move(onClosed);
    }
    void Close(bool watched) {
        auto close = std::move(pendingClose);
        pendingClose = nullptr;
        close(watched);
    }
};

} // namespace testing_support
