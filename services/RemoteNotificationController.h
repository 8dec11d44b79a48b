#pragma once

#include <string>

#include "engine/Component.h"

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

// Keeps the push token under the plain preference "PushToken". Registration and topics do nothing:
// the game sends no push messages of its own.
class RemoteNotificationController : public engine::Component {
public:
    static constexpr const char* kPushTokenKey = "PushToken";

    void UsePreferenceStore(platform::PreferenceStore& store) { _store = &store; }

    // The stored token, or empty.
    std::string GetPushToken() const;
    // An empty token deletes the key.
    void SetPushToken(const std::string& token);

    void RegisterRemoteNotification() {}
    void SubscribeToTopic(const std::string&) {}
    void UnsubscribeToTopic(const std::string&) {}

private:
    platform::PreferenceStore* _store = nullptr;
};

} // namespace Assets::Scripts
