/*
 * Launches the store's review card, and falls back to the store page when that fails.
 * RequestInAppReview launches at once if it holds a fresh card; otherwise it goes through
 * PrepareInAppReview and calls itself again on success. Preparation and launch each have a
 * generation counter, and an answer carrying an outdated number is dropped without calling its
 * callback. UseServices has to come first: with no review service a request ends in false, and
 * with no opener no page opens.
 */
#include "services/InAppReviewController.h"

#include <fmt/format.h>

#include "framework/config/ProjectConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "platform/UrlOpener.h"

namespace Assets::Scripts {

void AndroidInAppReviewController::UseServices(platform::InAppReview& review, platform::UrlOpener& urls) {
    _review = &review;
    _urls = &urls;
}

int64_t AndroidInAppReviewController::Now() const {
    ControllerManager* registry = ControllerManager::Instance();
    const TimeController* time = registry != nullptr ? registry->TimeController.Get() : nullptr;
    return time != nullptr ? time->GetClientTimestampInSeconds() : 0;
}

std::string AndroidInAppReviewController::StorePageAddress() const {
    ControllerManager* registry = ControllerManager::Instance();
    const ProjectConfigController* project =
        registry != nullptr ? registry->ProjectConfigController.Get() : nullptr;
    return fmt::format(fmt::runtime("market://details?id={0}"),
                       project != nullptr ? project->ProjectConfig.AndroidPackageName : std::string());
}

void AndroidInAppReviewController::OpenStorePage() {
    if (_urls != nullptr) {
        _urls->Open(StorePageAddress());
    }
}

void AndroidInAppReviewController::PrepareInAppReview(BoolCallback onPrepareComplete) {
    _logController.Log(::VornLog::VornLogLevels::Warning, "Preparing Android In App Review!");
    // The old card goes before the new request starts, so IsPrepared stays false until a
    // successful answer arrives.
    _reviewInfo.reset();
    _lastPreparedTimestamp = 0;
    const int generation = ++_requestGeneration;
    auto finish = [this, life = LifeToken(), generation, done = std::move(onPrepareComplete)](
                      std::optional<platform::InAppReview::ReviewInfo> info, int) {
        if (life.expired() || generation != _requestGeneration) {
            return; // stopped, or a newer preparation runs
        }
        const bool isSuccess = info.has_value();
        _reviewInfo = info;
        _logController.Log(::VornLog::VornLogLevels::Log,
                           fmt::format("Request Review Flow Result -> {}", isSuccess ? "true" : "false"));
        // Stamped before done runs, because the retry from RequestInAppReview checks the card's
        // age inside that callback. With the stamp still at 0, the card would look expired and be
        // prepared again.
        _lastPreparedTimestamp = Now();
        if (done) {
            done(isSuccess);
        }
    };
    if (_review == nullptr) {
        // Called directly, so the callback runs before PrepareInAppReview returns.
        finish(std::nullopt, platform::InAppReview::kUnavailable);
        return;
    }
    _review->RequestReviewFlow(std::move(finish));
}

void AndroidInAppReviewController::RequestInAppReview(BoolCallback onRequestComplete) {
    // The limit itself is excluded: a card stamped at 1000 is launched at 1059, but at 1060 it is
    // prepared anew.
    if (_reviewInfo && _review != nullptr && Now() - _lastPreparedTimestamp < kPreparedForSeconds) {
        _logController.Log(::VornLog::VornLogLevels::Warning, "Requesting Android In App Review!");
        // Copied out because the reset below destroys the stored card while the launch still needs
        // it.
        const platform::InAppReview::ReviewInfo info = *_reviewInfo;
        _reviewInfo.reset(); // good for one launch
        const int generation = ++_launchGeneration;
        _review->LaunchReviewFlow(info, [this, life = LifeToken(), generation,
                                         done = std::move(onRequestComplete)](int error) {
            if (life.expired() || generation != _launchGeneration) {
                return;
            }
            const bool isSuccess = error == platform::InAppReview::kNoError;
            _logController.Log(::VornLog::VornLogLevels::Log,
                               fmt::format("Launch Review Flow Result -> {}", isSuccess ? "true" : "false"));
            if (!isSuccess) {
                OpenStorePage();
            }
            if (done) {
                done(isSuccess);
            }
        });
        return;
    }
    PrepareInAppReview(
        [this, life = LifeToken(), done = std::move(onRequestComplete)](bool prepared) mutable {
            if (life.expired()) {
                return;
            }
            if (prepared) {
                // The new card has just been stored and stamped, so this second call normally
                // takes the launch branch above.
                RequestInAppReview(std::move(done));
                return;
            }
            OpenStorePage();
            if (done) {
                done(false);
            }
        });
}

} // namespace Assets::Scripts
