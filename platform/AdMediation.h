#pragma once

// The ad-mediation SDK: a bottom banner, interstitials and rewarded ads, each per ad unit, with their
// callbacks. No ad network is linked into the desktop build: every ad is a placeholder that the game
// draws itself (see `Showing()`) and the player closes. A load fills at once with the settings'
// network and creative names unless a test scripts a failure; the SDK's answers are queued and
// delivered from Poll(), on the main thread, never inside the call.
//
//   AdMediation ads;
//   ads.Interstitial.Loaded = [](const std::string& unit, const AdInfo& info) { ... };
//   ads.SetSdkKey(key);  ads.Initialize([] { ... });
//   ads.LoadInterstitial("unit");  ads.Poll();   // Loaded
//   ads.ShowInterstitial("unit");  ads.Poll();   // Displayed; Showing() names the placeholder
//   ads.CloseShowingAd(false);     ads.Poll();   // Hidden
//
// The SDK key is held for the SDK alone: nothing here writes it anywhere.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/PendingAnswers.h"

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded };

// What the SDK reports about a loaded or shown ad.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string Format; // "BANNER", "INTER", "REWARDED"
    std::string NetworkName;
    std::string CreativeIdentifier;
    double Revenue = 0.0; // US dollars; the SDK reports -1 when it has no figure
};

struct AdError {
    int Code = 0;
    std::string Message;
};

// The callbacks of one format; any may be left empty. The banner uses Loaded, LoadFailed and
// RevenuePaid only; RewardReceived is the rewarded format's.
struct AdFormatCallbacks {
    std::function<void(const std::string& unit, const AdInfo& info)> Loaded;
    std::function<void(const std::string& unit, const AdError& error)> LoadFailed;
    std::function<void(const std::string& unit, const AdInfo& info)> Displayed;
    std::function<void(const std::string& unit, const AdError& error, const AdInfo& info)> DisplayFailed;
    std::function<void(const std::string& unit, const AdInfo& info)> Hidden;
    std::function<void(const std::string& unit, const AdInfo& info)> RewardReceived;
    std::function<void(const std::string& unit, const AdInfo& info)> RevenuePaid;
};

class AdMediation {
public:
    struct Settings {
        std::string NetworkName = "Placeholder";
        std::string CreativeIdentifier = "placeholder";
    };
    enum class BannerPosition { BottomCenter, TopCenter };
    struct BannerColor {
        float r = 1, g = 1, b = 1, a = 1;
    };
    struct BannerState {
        bool Created = false;
        bool Visible = false;
        bool AutoRefresh = false;
        BannerPosition Position = BannerPosition::BottomCenter;
        BannerColor Background;
        std::map<std::string, std::string> ExtraParameters;
    };
    // The full-screen ad on screen: its format and unit.
    struct ShowingAd {
        AdFormat Format = AdFormat::Interstitial;
        std::string Unit;
    };

    AdMediation() : AdMediation(Settings{}) {}
    explicit AdMediation(Settings settings) : _settings(std::move(settings)) {}

    AdFormatCallbacks Banner;
    AdFormatCallbacks Interstitial;
    AdFormatCallbacks Rewarded;

    // --- The SDK ----------------------------------------------------------------------------------
    void SetSdkKey(std::string key) { _sdkKey = std::move(key); }
    // Starts the SDK; `onInitialized` comes from the next Poll(). Once initialised, it stays so.
    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const { return _initialized; }
    void SetHasUserConsent(bool consent) { _hasUserConsent = consent; }
    void SetDoNotSell(bool doNotSell) { _doNotSell = doNotSell; }
    void SetExtraParameter(const std::string& key, const std::string& value) { _extra[key] = value; }
    // The SDK's own debugger screen over the game. There is none on the desktop: the call is recorded.
    void ShowMediationDebugger() { ++_mediationDebuggerShowCount; }

    void CreateBanner(const std::string& unit, BannerPosition position);
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& unit, BannerColor color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void StartBannerAutoRefresh(const std::string& unit);
    void StopBannerAutoRefresh(const std::string& unit);
    void DestroyBanner(const std::string& unit);

    void LoadInterstitial(const std::string& unit) { Load(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const { return IsReady(AdFormat::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit) { Show(AdFormat::Interstitial, unit); }
    void LoadRewardedAd(const std::string& unit) { Load(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) { Show(AdFormat::Rewarded, unit); }
    // The record of the ad loaded (or on screen) for a unit; none before the first load.
    std::optional<AdInfo> GetAdInfo(const std::string& unit) const;

    // Delivers the queued answers.
    void Poll();

    // --- The placeholder on screen ------------------------------------------------------------------
    const std::optional<ShowingAd>& Showing() const { return _showing; }
    const BannerState& BannerOf(const std::string& unit) const;
    // The player closes the full-screen placeholder. A rewarded ad closed with `rewardEarned` reports
    // its reward first.
    void CloseShowingAd(bool rewardEarned);

    // --- Scripting, for tests ---------------------------------------------------------------------
    // The next load of the format fails with `error`.
    void ScriptLoadFailure(AdFormat format, AdError error) { _loadFailure[format] = std::move(error); }
    // The next show of the format fails to display.
    void ScriptDisplayFailure(AdFormat format, AdError error) { _displayFailure[format] = std::move(error); }
    // The ad of the unit pays `usd` for its impression (a negative figure: the SDK has none).
    void PayRevenue(AdFormat format, const std::string& unit, double usd);
    // The SDK forgets a loaded ad (it expired), so IsReady answers false.
    void ExpireLoadedAd(AdFormat format, const std::string& unit);
    // The process ends while an ad is on screen: nothing more comes back from it.
    void DropShowingAd() { _showing.reset(); }
    int LoadCount(AdFormat format) const;
    int ShowCount(AdFormat format) const;
    int MediationDebuggerShowCount() const { return _mediationDebuggerShowCount; }
    bool HasUserConsent() const { return _hasUserConsent; }
    bool DoNotSell() const { return _doNotSell; }
    bool HasSdkKey() const { return !_sdkKey.empty(); }
    const std::map<std::string, std::string>& ExtraParameters() const { return _extra; }

private:
    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit);
    AdFormatCallbacks& CallbacksOf(AdFormat format);
    AdInfo InfoFor(AdFormat format, const std::string& unit) const;

    Settings _settings;
    std::string _sdkKey;
    bool _initialized = false;
    bool _initializing = false;
    int _mediationDebuggerShowCount = 0;
    bool _hasUserConsent = false;
    bool _doNotSell = false;
    std::map<std::string, std::string> _extra;
    std::map<std::string, BannerState> _banners;
    std::map<std::pair<AdFormat, std::string>, bool> _ready;
    std::map<std::pair<AdFormat, std::string>, AdInfo> _info;
    std::map<AdFormat, AdError> _loadFailure;
    std::map<AdFormat, AdError> _displayFailure;
    std::map<AdFormat, int> _loads;
    std::map<AdFormat, int> _shows;
    std::optional<ShowingAd> _showing;
    PendingAnswers _pending;
};

} // namespace platform
