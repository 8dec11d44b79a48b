#pragma once

// The social network's SDK: initialisation, app activation, automatic event logging and advertiser
// tracking switches, login with read permissions, graph requests, and app and purchase events.
//
//   SocialSdk social;
//   social.Init([&] { if (social.IsInitialized()) social.ActivateApp(); });
//   social.LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", std::string("3")}});
//   social.Poll();   // once per frame: answers arrive here, on the main thread
//
// The desktop has no social network: initialisation succeeds, events are kept in memory (Events())
// instead of being sent, and, once WriteEventsTo names the data folder, each is also appended as one
// JSON line to "social_events.jsonl" there ({"name":...,"value_to_sum":...,"params":{...}}), and a login or
// graph request is answered with an error unless a test scripts another answer. An answer never comes from
// inside the call.
//
// Main thread only.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/CloudBackend.h"

namespace platform {

struct SocialAccessToken {
    std::string UserId;
    std::string TokenString; // a credential: never log it
};

struct SocialLoginResult {
    std::string Error; // empty unless the login failed
    bool Cancelled = false;
    std::optional<SocialAccessToken> AccessToken; // set when logged in
};

struct SocialGraphResult {
    std::string Error;
    std::string RawResult; // the answer's JSON text
};

// One event as it was logged: an app event (with an optional value to sum) or a purchase.
struct SocialAppEvent {
    std::string Name; // "fb_mobile_purchase" for purchases
    std::optional<double> ValueToSum;
    std::string Currency; // purchases only
    std::vector<AnalyticsParameter> Parameters;
};

class SocialSdk {
public:
    static constexpr const char* kNoNetworkError = "there is no social network on this device";
    static constexpr const char* kPurchaseEventName = "fb_mobile_purchase";
    static constexpr const char* kEventsFileName = "social_events.jsonl";

    // Also appends every logged event to the events file of this folder.
    void WriteEventsTo(std::filesystem::path dataFolder) { _eventsFolder = std::move(dataFolder); }

    // Initialises the SDK; `onInitComplete` runs on a later Poll, initialised or not.
    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return _initialized; }
    bool IsLoggedIn() const { return _accessToken.has_value(); }
    const std::optional<SocialAccessToken>& CurrentAccessToken() const { return _accessToken; }

    void ActivateApp() { ++_activations; }
    void SetAutoLogAppEventsEnabled(bool enabled) { _autoLogAppEvents = enabled; }
    void SetAdvertiserTrackingEnabled(bool enabled) { _advertiserTracking = enabled; }

    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const SocialLoginResult&)> done);
    void LogOut() { _accessToken.reset(); }
    void GraphGet(std::string query, std::function<void(const SocialGraphResult&)> done);

    // Dropped unless initialised.
    void LogAppEvent(std::string name, std::optional<double> valueToSum = std::nullopt,
                     std::vector<AnalyticsParameter> parameters = {});
    void LogPurchase(double amount, std::string currency, std::vector<AnalyticsParameter> parameters = {});

    void Poll();

    // --- Scripting and inspection, for tests ----------------------------------------------------------
    void SetInitialises(bool initialises) { _initialises = initialises; }
    // The answer of the next login (queued), instead of the error.
    void ScriptNextLogin(SocialLoginResult result) { _scriptedLogins.push_back(std::move(result)); }
    const std::vector<SocialAppEvent>& Events() const { return _events; }
    const std::vector<std::string>& LastLoginPermissions() const { return _lastPermissions; }
    const std::vector<std::string>& GraphQueries() const { return _graphQueries; }
    int InitCount() const { return _initCount; }
    int ActivationCount() const { return _activations; }
    bool IsAutoLogAppEventsEnabled() const { return _autoLogAppEvents; }
    bool IsAdvertiserTrackingEnabled() const { return _advertiserTracking; }

private:
    void Record(SocialAppEvent event);

    bool _initialises = true;
    bool _initialized = false;
    bool _autoLogAppEvents = false;
    bool _advertiserTracking = false;
    int _initCount = 0;
    int _activations = 0;
    std::optional<SocialAccessToken> _accessToken;
    std::deque<SocialLoginResult> _scriptedLogins;
    std::vector<std::string> _lastPermissions;
    std::vector<std::string> _graphQueries;
    std::vector<SocialAppEvent> _events;
    std::filesystem::path _eventsFolder;
    std::vector<std::function<void()>> _pending;
};

} // namespace platform
