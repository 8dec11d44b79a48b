/*
 * Turns each call into a JSON object with a "type" field and passes its text to Append, which adds
 * the line break and writes to one file. Start must come first: it sets _started, which the three
 * logging calls check before building anything.
 */
#include "platform/AttributionSdk.h"

#include "platform/JsonRecord.h"

namespace platform {

AttributionSdk::AttributionSdk(std::filesystem::path dataFolder) : _files(std::move(dataFolder)) {}

void AttributionSdk::Start(const std::string& developmentKey, const std::string& iosAppId,
                           bool conversionListener) {
    (void)developmentKey; // a credential of the app: never written out
    _started = true;
    // A repeated Start is not ignored: it is counted and writes another start line.
    ++_startCount;
    Append(DumpJson(OrderedJson{
        {"type", "start"}, {"ios_app_id", iosAppId}, {"conversion_listener", conversionListener}}));
}

void AttributionSdk::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    if (!_started) {
        return;
    }
    OrderedJson object = OrderedJson::object();
    // std::map iterates in key order, so the values are added alphabetically and not in the
    // caller's order.
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    Append(DumpJson(OrderedJson{{"type", "event"}, {"name", name}, {"values", std::move(object)}}));
}

void AttributionSdk::LogAdRevenue(const std::string& mediationNetwork, const std::string& monetizationNetwork,
                                  double revenueUsd, const std::string& currency,
                                  const std::map<std::string, std::string>& values) {
    if (!_started) {
        return;
    }
    OrderedJson object = OrderedJson::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    Append(DumpJson(OrderedJson{{"type", "ad_revenue"},
                                {"mediation", mediationNetwork},
                                {"network", monetizationNetwork},
                                {"revenue", revenueUsd},
                                {"currency", currency},
                                {"values", std::move(object)}}));
}

void AttributionSdk::LogPurchase(const std::string& revenue, const std::string& currency) {
    if (!_started) {
        return;
    }
    // Revenue is text here and stays a JSON string, so "0.69" keeps its exact digits; LogAdRevenue
    // writes a number instead.
    Append(DumpJson(OrderedJson{{"type", "purchase"}, {"revenue", revenue}, {"currency", currency}}));
}

void AttributionSdk::Append(const std::string& line) {
    (void)_files.AppendAllText(kFileName, line + "\n");
}

} // namespace platform
