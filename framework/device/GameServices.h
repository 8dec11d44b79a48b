#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "framework/device/StartupConfig.h"
#include "platform/Configuration.h"
#include "platform/DataFiles.h"
#include "platform/Result.h"

namespace engine {
class Runtime;
}

namespace platform {
class PreferenceStore;
class HttpClient;
class Reachability;
class CloudBackend;
class RemoteConfigBackend;
class UrlOpener;
class LocalNotificationService;
class EchoProbe;
class Mailer;
class AdvertisingIdService;
class ConsentService;
class SocialSdk;
class AttributionSdk;
class AdMediation;
class VideoPlayer;
class InAppReview;
class PurchaseStore;
} // namespace platform

namespace Assets::Scripts {

// Where the device services find their files and settings.
struct GameServiceOptions {
    std::filesystem::path dataFolder;   // made when missing
    std::filesystem::path configFile;   // empty: none; merged over the shipped configuration
    std::filesystem::path configFolder; // empty: the shipped configuration folder
    bool readEnvironment = true;        // CALVIX_CONFIG_* values override the files
};

// The device services of the game, built once at start-up and kept until the game ends, across
// scenes and restarts: the one preference store of the data folder (its writes committed at the end
// of every frame), the configuration, the network services, the cloud backend, the remote
// configuration, the address opener, the notifications, the consent form and the connection probe.
// Every service that has to be polled is polled here, once per frame, before the components run.
// Controllers are handed what they need by the starter scene; none opens a service of its own.
class GameServices {
public:
    // Fails with one clear message when the data folder cannot be made or written, when another
    // running game uses it (the folder is locked while the services live), or when the configuration
    // cannot be read. A damaged preference database or key file is no failure: the
    // store starts on what it can read and reports the damage through `onStoreDamage`.
    static platform::Result<std::unique_ptr<GameServices>> Open(engine::Runtime& runtime,
                                                                const GameServiceOptions& options);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    const platform::Configuration& Configuration() const { return _configuration; }
    const StartupConfig& Startup() const { return _startup; }

    platform::PreferenceStore& Store() { return *_store; }
    platform::HttpClient& Http() { return *_http; }
    platform::Reachability& Reachability() { return *_reachability; }
    platform::CloudBackend& CloudBackend() { return *_cloudBackend; }
    platform::RemoteConfigBackend& RemoteConfig() { return *_remoteConfig; }
    platform::UrlOpener& UrlOpener() { return *_urlOpener; }
    platform::LocalNotificationService& Notifications();
    platform::EchoProbe& EchoProbe() { return *_echoProbe; }
    platform::Mailer& Mailer() { return *_mailer; }
    platform::AdvertisingIdService& AdvertisingIds() { return *_advertisingIds; }
    platform::SocialSdk& Social() { return *_social; }
    // The attribution SDK (events as JSON lines in the data folder on the desktop).
    platform::AttributionSdk& Attribution() { return *_attribution; }
    platform::ConsentService& Consent() { return *_consent; }
    // The ad mediation SDK (placeholder ads on the desktop).
    platform::AdMediation& AdMediation() { return *_adMediation; }
    platform::VideoPlayer& VideoPlayer() { return *_videoPlayer; }
    platform::InAppReview& InAppReview() { return *_inAppReview; }
    // The store that sells the game's products (section "PurchaseStore").
    platform::PurchaseStore& PurchaseStore() { return *_purchaseStore; }

    // Polls every service once; the frame hook calls it at the start of each frame.
    void Poll();

    // Lines the store wrote while opening (damage it found and set aside).
    const std::vector<std::string>& StoreReports() const { return _storeReports; }

private:
    GameServices();

    // First, so that it goes last: the folder stays locked until the store has written and closed.
    platform::FolderLock _folderLock;
    std::filesystem::path _dataFolder;
    platform::Configuration _configuration;
    StartupConfig _startup;
    std::vector<std::string> _storeReports;

    std::unique_ptr<platform::PreferenceStore> _store;
    std::unique_ptr<platform::HttpClient> _http;
    std::unique_ptr<platform::Reachability> _reachability;
    std::unique_ptr<platform::SocialSdk> _social;
    std::unique_ptr<platform::AttributionSdk> _attribution;
    std::unique_ptr<platform::CloudBackend> _cloudBackend;
    std::unique_ptr<platform::RemoteConfigBackend> _remoteConfig;
    std::unique_ptr<platform::UrlOpener> _urlOpener;
    std::unique_ptr<platform::EchoProbe> _echoProbe;
    std::unique_ptr<platform::Mailer> _mailer;
    std::unique_ptr<platform::AdvertisingIdService> _advertisingIds;
    std::unique_ptr<platform::ConsentService> _consent;
    std::unique_ptr<platform::AdMediation> _adMediation;
    std::unique_ptr<platform::VideoPlayer> _videoPlayer;
    std::unique_ptr<platform::InAppReview> _inAppReview;
    std::unique_ptr<platform::PurchaseStore> _purchaseStore;
    // The frame hook reaches the services through this cell, emptied when they go, so that the runtime
    // may outlive them or die first.
    std::shared_ptr<GameServices*> _pollTarget;
};

} // namespace Assets::Scripts
