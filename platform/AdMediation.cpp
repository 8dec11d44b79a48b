/*
 * Simulates an ad SDK by changing its own maps and queueing callbacks in _pending, which Poll
 * delivers. A load marks its unit ready only when its answer is delivered; a show uses up that
 * mark and occupies the single _showing slot until CloseShowingAd or DropShowingAd frees it.
 * Scripted failures are kept per format and used once. Callback slots are read at delivery, so a
 * handler assigned after a request still receives its answer.
 */
#include "platform/AdMediation.h"

namespace platform {

namespace {

const char* FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    }
    return "";
}

} // namespace

// Once started, further calls return without queueing anything, so only the first call's callback
// runs. The initialized flag is set inside the queued answer, just before that callback, which
// therefore already sees IsInitialized() as true.
void AdMediation::Initialize(std::function<void()> onInitialized) {
    if (_initializing) {
        return;
    }
    _initializing = true;
    _pending.push_back([this, done = std::move(onInitialized)] {
        _initialized = true;
        if (done) {
            done();
        }
    });
}

void AdMediation::CreateBanner(const std::string& unit, BannerPosition position) {
    // Indexing creates the entry or reuses it, so a colour or extra parameter set before creation
    // is kept. Creating a banner also counts as a load of its format.
    BannerState& banner = _banners[unit];
    banner.Created = true;
    banner.Position = position;
    ++_loads[AdFormat::Banner];
    auto failure = _loadFailure.find(AdFormat::Banner);
    if (failure != _loadFailure.end()) {
        // The error is copied before the erase destroys it. Erasing makes the failure one-shot:
        // the next load of the format succeeds.
        AdError error = failure->second;
        _loadFailure.erase(failure);
        _pending.push_back([this, unit, error] {
            if (Banner.LoadFailed) {
                Banner.LoadFailed(unit, error);
            }
        });
        return;
    }
    // Recorded at once, unlike in Load, so GetAdInfo knows the banner before Poll reports it
    // loaded.
    _info[{AdFormat::Banner, unit}] = InfoFor(AdFormat::Banner, unit);
    _pending.push_back([this, unit] {
        if (Banner.Loaded) {
            Banner.Loaded(unit, InfoFor(AdFormat::Banner, unit));
        }
    });
}

void AdMediation::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                          const std::string& value) {
    _banners[unit].ExtraParameters[key] = value;
}

void AdMediation::SetBannerBackgroundColor(const std::string& unit, BannerColor color) {
    _banners[unit].Background = color;
}

void AdMediation::ShowBanner(const std::string& unit) {
    auto it = _banners.find(unit);
    // The setters can create an entry without a banner behind it, so finding one is not enough;
    // Created must be set as well.
    if (it != _banners.end() && it->second.Created) {
        it->second.Visible = true;
    }
}

void AdMediation::HideBanner(const std::string& unit) {
    auto it = _banners.find(unit);
    if (it != _banners.end()) {
        it->second.Visible = false;
    }
}

void AdMediation::StartBannerAutoRefresh(const std::string& unit) {
    _banners[unit].AutoRefresh = true;
}

void AdMediation::StopBannerAutoRefresh(const std::string& unit) {
    _banners[unit].AutoRefresh = false;
}

void AdMediation::DestroyBanner(const std::string& unit) {
    _banners.erase(unit);
}

const AdMediation::BannerState& AdMediation::BannerOf(const std::string& unit) const {
    // A static default lets the function return a reference for an unknown unit. A reference to a
    // real banner ends with DestroyBanner.
    static const BannerState none;
    auto it = _banners.find(unit);
    return it != _banners.end() ? it->second : none;
}

void AdMediation::Load(AdFormat format, const std::string& unit) {
    ++_loads[format];
    auto failure = _loadFailure.find(format);
    if (failure != _loadFailure.end()) {
        AdError error = failure->second;
        _loadFailure.erase(failure);
        _pending.push_back([this, format, unit, error] {
            AdFormatCallbacks& callbacks = CallbacksOf(format);
            if (callbacks.LoadFailed) {
                callbacks.LoadFailed(unit, error);
            }
        });
        return;
    }
    _pending.push_back([this, format, unit] {
        // Set on delivery, so IsReady stays false between Load and the next Poll.
        _ready[{format, unit}] = true;
        _info[{format, unit}] = InfoFor(format, unit);
        AdFormatCallbacks& callbacks = CallbacksOf(format);
        if (callbacks.Loaded) {
            callbacks.Loaded(unit, _info[{format, unit}]);
        }
    });
}

bool AdMediation::IsReady(AdFormat format, const std::string& unit) const {
    auto it = _ready.find({format, unit});
    // A loaded ad still counts as not ready until the initialization answer has been delivered.
    return _initialized && it != _ready.end() && it->second;
}

void AdMediation::Show(AdFormat format, const std::string& unit) {
    ++_shows[format];
    const AdInfo info = InfoFor(format, unit);
    auto failure = _displayFailure.find(format);
    // Three causes fail a show: no ready ad, another ad on screen, or a scripted failure. The
    // scripted error takes precedence over the general -23, and is then used up.
    if (!IsReady(format, unit) || _showing || failure != _displayFailure.end()) {
        AdError error = failure != _displayFailure.end() ? failure->second : AdError{-23, "Ad not ready"};
        if (failure != _displayFailure.end()) {
            _displayFailure.erase(failure);
        }
        // A failed show also uses up the ad. If one unit is on screen and a second, ready unit is
        // shown, the second fails and must be loaded again.
        _ready[{format, unit}] = false;
        _pending.push_back([this, format, unit, error, info] {
            AdFormatCallbacks& callbacks = CallbacksOf(format);
            if (callbacks.DisplayFailed) {
                callbacks.DisplayFailed(unit, error, info);
            }
        });
        return;
    }
    _ready[{format, unit}] = false;
    // Taken immediately and not in the queued answer, so a second Show before the next Poll
    // already fails.
    _showing = ShowingAd{format, unit};
    _pending.push_back([this, format, unit, info] {
        AdFormatCallbacks& callbacks = CallbacksOf(format);
        if (callbacks.Displayed) {
            callbacks.Displayed(unit, info);
        }
    });
}

void AdMediation::CloseShowingAd(bool rewardEarned) {
    if (!_showing) {
        return;
    }
    // Copied because reset() destroys the original. The slot is free from here on, even before
    // Hidden is delivered.
    const ShowingAd ad = *_showing;
    _showing.reset();
    const AdInfo info = InfoFor(ad.Format, ad.Unit);
    _pending.push_back([this, ad, info, rewardEarned] {
        AdFormatCallbacks& callbacks = CallbacksOf(ad.Format);
        // The reward goes out before Hidden, so a handler reacting to the close already knows
        // whether it was earned.
        if (rewardEarned && ad.Format == AdFormat::Rewarded && callbacks.RewardReceived) {
            callbacks.RewardReceived(ad.Unit, info);
        }
        if (callbacks.Hidden) {
            callbacks.Hidden(ad.Unit, info);
        }
    });
}

void AdMediation::PayRevenue(AdFormat format, const std::string& unit, double usd) {
    AdInfo info = InfoFor(format, unit);
    info.Revenue = usd;
    _pending.push_back([this, format, unit, info] {
        AdFormatCallbacks& callbacks = CallbacksOf(format);
        if (callbacks.RevenuePaid) {
            callbacks.RevenuePaid(unit, info);
        }
    });
}

void AdMediation::ExpireLoadedAd(AdFormat format, const std::string& unit) {
    _ready[{format, unit}] = false;
}

std::optional<AdInfo> AdMediation::GetAdInfo(const std::string& unit) const {
    // The map is ordered by format, then unit. If one unit has records under two formats, the
    // format declared first in AdFormat wins, so a banner comes before an interstitial.
    for (const auto& [key, info] : _info) {
        if (key.second == unit) {
            return info;
        }
    }
    return std::nullopt;
}

void AdMediation::Poll() {
    DeliverPending(_pending);
}

int AdMediation::LoadCount(AdFormat format) const {
    auto it = _loads.find(format);
    return it != _loads.end() ? it->second : 0;
}

int AdMediation::ShowCount(AdFormat format) const {
    auto it = _shows.find(format);
    return it != _shows.end() ? it->second : 0;
}

AdFormatCallbacks& AdMediation::CallbacksOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return Banner;
    case AdFormat::Interstitial:
        return Interstitial;
    case AdFormat::Rewarded:
        break;
    }
    return Rewarded;
}

AdInfo AdMediation::InfoFor(AdFormat format, const std::string& unit) const {
    // Revenue starts at -1.0; PayRevenue replaces it in its own copy, so the stored records keep
    // -1.0.
    return AdInfo{unit, FormatName(format), _settings.NetworkName, _settings.CreativeIdentifier, -1.0};
}

} // namespace platform
