/*
 * Stands in for a social network by queuing answers in _pending and running them from Poll.
 * Initialisation and login change the SDK's state in those queued answers, just before the
 * caller's callback, so the callback sees the new state. Events take no part in the queue: they
 * are recorded at once, but only after initialisation has been delivered.
 */
#include "platform/SocialSdk.h"

#include <variant>

#include "platform/DataFiles.h"
#include "platform/JsonRecord.h"

namespace platform {

void SocialSdk::Init(std::function<void()> onInitComplete) {
    ++_initCount;
    _pending.push_back([this, onInitComplete = std::move(onInitComplete)] {
        // Once true, the flag stays true whatever later Init calls do. _initialises is read at
        // delivery, so it can still be changed between Init and Poll.
        _initialized = _initialized || _initialises;
        if (onInitComplete) {
            onInitComplete();
        }
    });
}

void SocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                         std::function<void(const SocialLoginResult&)> done) {
    _lastPermissions = std::move(permissions);
    SocialLoginResult result;
    // The script is taken at call time, which pairs scripted results with logins in call order.
    if (_scriptedLogins.empty()) {
        result.Error = kNoNetworkError;
    } else {
        result = std::move(_scriptedLogins.front());
        _scriptedLogins.pop_front();
    }
    _pending.push_back([this, result = std::move(result), done = std::move(done)] {
        // A failed or cancelled login leaves an earlier token in place, so the user stays logged
        // in.
        if (result.AccessToken && result.Error.empty() && !result.Cancelled) {
            _accessToken = result.AccessToken;
        }
        if (done) {
            done(result);
        }
    });
}

void SocialSdk::GraphGet(std::string query, std::function<void(const SocialGraphResult&)> done) {
    _graphQueries.push_back(std::move(query));
    _pending.push_back([done = std::move(done)] {
        if (done) {
            done(SocialGraphResult{kNoNetworkError, {}});
        }
    });
}

void SocialSdk::LogAppEvent(std::string name, std::optional<double> valueToSum,
                            std::vector<AnalyticsParameter> parameters) {
    // Events logged between Init and the Poll that delivers it are dropped too.
    if (_initialized) {
        Record({std::move(name), valueToSum, {}, std::move(parameters)});
    }
}

void SocialSdk::LogPurchase(double amount, std::string currency, std::vector<AnalyticsParameter> parameters) {
    if (_initialized) {
        Record({kPurchaseEventName, amount, std::move(currency), std::move(parameters)});
    }
}

void SocialSdk::Record(SocialAppEvent event) {
    if (!_eventsFolder.empty()) {
        OrderedJson params = OrderedJson::object();
        for (const auto& parameter : event.Parameters) {
            // The visit keeps each value's own JSON type. If a name repeats, the last value wins
            // in the file, while _events keeps both.
            std::visit([&](const auto& value) { params[parameter.Name] = value; }, parameter.Value);
        }
        OrderedJson line = {{"name", event.Name}};
        if (event.ValueToSum) {
            line["value_to_sum"] = *event.ValueToSum;
        }
        if (!event.Currency.empty()) {
            line["currency"] = event.Currency;
        }
        line["params"] = std::move(params);
        (void)DataFiles(_eventsFolder).AppendAllText(kEventsFileName, DumpJson(line) + "\n");
    }
    // Comes last because it moves the event that the file line is built from. The append's outcome
    // is ignored, so the event is kept in memory even if writing fails.
    _events.push_back(std::move(event));
}

void SocialSdk::Poll() {
    // Answers queued by a callback wait for the next poll.
    std::vector<std::function<void()>> due;
    // Swapping empties _pending before any callback runs, so callbacks can add to it without
    // disturbing the loop.
    due.swap(_pending);
    for (auto& answer : due) {
        answer();
    }
}

} // namespace platform
