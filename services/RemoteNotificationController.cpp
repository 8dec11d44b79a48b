/*
 * Reads and writes one plain preference, the push token; until a store is handed over, reads give
 * an empty string and writes are dropped.
 */
#include "services/RemoteNotificationController.h"

#include "platform/PreferenceStore.h"

namespace Assets::Scripts {

std::string RemoteNotificationController::GetPushToken() const {
    return _store != nullptr ? _store->Plain().GetString(kPushTokenKey) : std::string();
}

void RemoteNotificationController::SetPushToken(const std::string& token) {
    if (_store == nullptr) {
        return;
    }
    // Clearing removes the key, so no empty token stays stored.
    if (token.empty()) {
        if (_store->Plain().HasKey(kPushTokenKey)) {
            _store->Plain().DeleteKey(kPushTokenKey);
        }
        return;
    }
    _store->Plain().SetString(kPushTokenKey, token);
}

} // namespace Assets::Scripts
