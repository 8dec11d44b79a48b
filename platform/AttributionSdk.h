#pragma once

// The attribution SDK: started once with the app's key, then custom events (a name and text values),
// the revenue of paid advertisement impressions and completed purchases.
//
//   AttributionSdk attribution(dataFolder);
//   attribution.Start(developmentKey, iosAppId, /*conversionListener=*/false);
//   attribution.LogEvent("vorn_app_opened");
//   attribution.LogPurchase("0.69", "EUR");
//
// The desktop has no attribution service: every call made after Start appends one JSON line to
// "attribution_events.jsonl" in the data folder ({"type":"event","name":...,"values":{...}},
// {"type":"ad_revenue",...} or {"type":"purchase",...}, one object a line, readable by a person), and calls
// made before Start are dropped, as the real SDK does. The development key is never written. A line that
// cannot be written is lost silently.
//
// Main thread only.

#include <filesystem>
#include <map>
#include <string>

#include "platform/DataFiles.h"

namespace platform {

class AttributionSdk {
public:
    static constexpr const char* kFileName = "attribution_events.jsonl";

    explicit AttributionSdk(std::filesystem::path dataFolder);

    void Start(const std::string& developmentKey, const std::string& iosAppId, bool conversionListener);
    bool IsStarted() const { return _started; }
    int StartCount() const { return _startCount; }

    void LogEvent(const std::string& name, const std::map<std::string, std::string>& values = {});
    void LogAdRevenue(const std::string& mediationNetwork, const std::string& monetizationNetwork,
                      double revenueUsd, const std::string& currency,
                      const std::map<std::string, std::string>& values);
    void LogPurchase(const std::string& revenue, const std::string& currency);

private:
    void Append(const std::string& line);

    DataFiles _files;
    bool _started = false;
    int _startCount = 0;
};

} // namespace platform
