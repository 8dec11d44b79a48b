/*
 * Builds the device services in one fixed order and drives them once per frame. Open reads the
 * configuration, checks and locks the data folder, opens the preference store, makes the remaining
 * services and registers the frame hook last; a failed step returns a message and destroys the
 * half-built object with whatever it already holds. The hook reaches Poll through a shared cell,
 * which the destructor empties before it saves the store. Poll relies on a finished Open, because
 * it dereferences the service pointers without checking them.
 */
#include "framework/device/GameServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "framework/config/ServerConfigs.h"
#include "platform/AdMediation.h"
#include "platform/AdvertisingIdService.h"
#include "platform/AttributionSdk.h"
#include "platform/CloudBackend.h"
#include "platform/ConsentService.h"
#include "platform/EchoProbe.h"
#include "platform/HttpClient.h"
#include "platform/InAppReview.h"
#include "platform/LocalNotificationService.h"
#include "platform/Mailer.h"
#include "platform/PreferenceStore.h"
#include "platform/PurchaseStore.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfigBackend.h"
#include "platform/SocialSdk.h"
#include "platform/Url.h"
#include "platform/UrlOpener.h"
#include "platform/VideoPlayer.h"

namespace fs = std::filesystem;

namespace Assets::Scripts {

namespace {

// The folder exists (or is made) and a file can be created in it.
platform::Status PrepareDataFolder(const fs::path& folder) {
    std::error_code ec;
    // A folder that already exists is no error here: create_directories then returns false and
    // leaves ec clear.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        return platform::Status::Fail("cannot make the data folder " + folder.string() + ": " +
                                      (ec ? ec.message() : std::string("it is not a folder")));
    }
    const fs::path probe = folder / ".calvix-write-check";
    // Creating a file is the real test, since permission bits alone do not reveal a read-only
    // mount. Without O_EXCL, a probe left behind by an earlier run is truncated and reused, and
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return platform::Status::Fail("cannot write in the data folder " + folder.string() + ": " +
                                      std::strerror(errno));
    }
    ::close(fd);
    fs::remove(probe, ec);
    return platform::Status::Ok();
}

platform::Reachability::Settings ReachabilitySettings(const platform::Configuration& configuration,
                                                      const StartupConfig& startup) {
    platform::Reachability::Settings settings;
    // The match is exact and case-sensitive: "alwaysonline" fits none of the three names, so it
    // logs the warning and is treated as Probe.
    if (startup.NetworkReachability == "AlwaysOnline") {
        settings.mode = platform::Reachability::Mode::AlwaysOnline;
    } else if (startup.NetworkReachability == "AlwaysOffline") {
        settings.mode = platform::Reachability::Mode::AlwaysOffline;
    } else {
        if (startup.NetworkReachability != "Probe") {
            engine::Console::LogWarning("StartupConfig.NetworkReachability must be Probe, AlwaysOnline or "
                                        "AlwaysOffline; probing the game server");
        }
        settings.mode = platform::Reachability::Mode::Probe;
        const auto server = configuration.Section<GameServerConfig>("GameServerConfig");
        // A server section that cannot be read or an address that does not parse is tolerated:
        // host and port then keep the defaults of Settings.
        if (server) {
            if (const auto url = platform::ParseUrl(server->ProductionServerUrl)) {
                settings.host = url->host;
                settings.port = url->port;
            }
        }
    }
    return settings;
}

} // namespace

// Defined here, like the destructor, because the unique_ptr members need their service types
// complete and the header only forward-declares them.
GameServices::GameServices() = default;

platform::Result<std::unique_ptr<GameServices>> GameServices::Open(engine::Runtime& runtime,
                                                                   const GameServiceOptions& options) {
    using Opened = platform::Result<std::unique_ptr<GameServices>>;
    std::unique_ptr<GameServices> services(new GameServices());
    services->_dataFolder = options.dataFolder;

    if (!options.configFile.empty()) {
        std::error_code ec;
        // A file named in the options must exist, so a mistyped path stops the start-up. With ec
        // passed, a path that cannot be examined gives false instead of throwing.
        if (!fs::is_regular_file(options.configFile, ec)) {
            return Opened::Fail("no configuration file at " + options.configFile.string());
        }
    }
    platform::ConfigurationSources sources = platform::ConfigurationSources::Default(options.configFile);
    if (!options.configFolder.empty()) {
        sources.folder = options.configFolder;
    }
    // Besides dropping the environment values, this sets the user file to exactly the path in the
    // options, so it is empty when none was given.
    if (!options.readEnvironment) {
        sources.environment = {};
        sources.userFile = options.configFile;
    }
    platform::Result<platform::Configuration> configuration = platform::Configuration::Load(sources);
    if (!configuration) {
        return Opened::Fail("the configuration cannot be read: " + configuration.Error());
    }
    services->_configuration = std::move(configuration).Value();
    // The section is optional: without it _startup keeps its member defaults, such as PingPort 53
    // and the Probe mode. A section that is present but unreadable stops the start-up.
    if (services->_configuration.HasSection("StartupConfig")) {
        auto startup = services->_configuration.Section<StartupConfig>("StartupConfig");
        if (!startup) {
            return Opened::Fail("the configuration cannot be read: " + startup.Error());
        }
        services->_startup = std::move(startup).Value();
    }

    if (platform::Status folder = PrepareDataFolder(options.dataFolder); !folder) {
        return Opened::Fail(folder.Error());
    }
    // Before anything reads the folder: two games on one folder would each overwrite the other's saves.
    auto lock = platform::FolderLock::Take(options.dataFolder);
    if (!lock) {
        return Opened::Fail(lock.Error());
    }
    services->_folderLock = std::move(lock).Value();
    // The callback holds the object's address, not the local unique_ptr; the object stays put on
    // the heap when ownership moves to the caller. _storeReports is declared before _store and so
    // outlives it, which keeps the callback usable while the store closes.
    GameServices* self = services.get();
    auto store = platform::PreferenceStore::Open(options.dataFolder, [self](std::string_view line) {
        self->_storeReports.emplace_back(line);
        engine::Console::LogWarning(std::string(line));
    });
    if (!store) {
        return Opened::Fail("the preferences cannot be opened: " + store.Error());
    }
    services->_store = std::move(store).Value();
    services->_store->CommitAtEndOfFrames(runtime);

    engine::Runtime* rt = &runtime;
    // Clocks are handed over as functions, so a service gets the time of the call, not the time of
    // opening.
    const auto realTime = [rt] { return rt->GetTime().RealtimeSinceStartup(); };
    const auto utcMs = [rt] { return rt->GetTime().UtcNowMilliseconds(); };
    services->_http = std::make_unique<platform::HttpClient>();
    services->_reachability = std::make_unique<platform::Reachability>(
        ReachabilitySettings(services->_configuration, services->_startup), realTime);
    services->_cloudBackend = std::make_unique<platform::CloudBackend>(
        options.dataFolder, utcMs, platform::CloudBackend::Options{},
        [](std::string_view line) { engine::Console::LogWarning(std::string(line)); });
    services->_remoteConfig = std::make_unique<platform::RemoteConfigBackend>(
        platform::RemoteConfigBackend::DefaultFile(options.dataFolder), utcMs);
    services->_urlOpener = std::make_unique<platform::UrlOpener>();
    services->_echoProbe = std::make_unique<platform::EchoProbe>(realTime);
    services->_mailer = std::make_unique<platform::Mailer>(options.dataFolder);
    services->_advertisingIds = std::make_unique<platform::AdvertisingIdService>();
    services->_social = std::make_unique<platform::SocialSdk>();
    services->_social->WriteEventsTo(services->_dataFolder);
    services->_attribution = std::make_unique<platform::AttributionSdk>(services->_dataFolder);
    services->_consent = std::make_unique<platform::ConsentService>(platform::ConsentService::Settings{
        services->_startup.ConsentFormAvailable, services->_startup.ConsentFormGivesConsent});
    services->_adMediation = std::make_unique<platform::AdMediation>();
    services->_videoPlayer = std::make_unique<platform::VideoPlayer>(realTime);
    services->_inAppReview = std::make_unique<platform::InAppReview>();
    // Without the section a default configuration counts as success, so one error check serves
    // both cases.
    auto storeConfig = services->_configuration.HasSection("PurchaseStore")
                           ? services->_configuration.Section<platform::PurchaseStoreConfig>("PurchaseStore")
                           : platform::Result<platform::PurchaseStoreConfig>::Ok({});
    if (!storeConfig) {
        return Opened::Fail("the configuration cannot be read: " + storeConfig.Error());
    }
    services->_purchaseStore = std::make_unique<platform::PurchaseStore>(
        platform::PurchaseStore::SettingsOf(storeConfig.Value(), utcMs));

    // Registered after the last step that can return a failure, so a failed Open leaves no hook
    // behind and Poll finds every service made. The lambda copies the shared pointer, so the cell
    // stays valid for the runtime after the services are gone.
    services->_pollTarget = std::make_shared<GameServices*>(self);
    runtime.OnPhase(engine::FramePhase::Input).Add([cell = services->_pollTarget] {
        if (*cell != nullptr)
            (*cell)->Poll();
    });
    return Opened::Ok(std::move(services));
}

GameServices::~GameServices() {
    // Both members may still be null, since this also runs when Open returns early. The save
    // happens in the destructor body, before the members are destroyed, so the folder lock is
    // still held while it writes.
    if (_pollTarget)
        *_pollTarget = nullptr;
    if (_store) {
        (void)_store->Save();
    }
}

platform::LocalNotificationService& GameServices::Notifications() {
    return platform::LocalNotificationService::Instance();
}

void GameServices::Poll() {
    _http->Poll();
    _reachability->Poll();
    _cloudBackend->Poll();
    _remoteConfig->Poll();
    _urlOpener->Poll();
    _echoProbe->Poll();
    _advertisingIds->Poll();
    _social->Poll();
    _consent->Poll();
    _adMediation->Poll();
    _videoPlayer->Poll();
    _inAppReview->Poll();
    _purchaseStore->Poll();
    (void)Notifications().GetFirings(); // fires the notifications that are due
}

} // namespace Assets::Scripts
