/*
 * Names the game's scenes in one table and builds each of them from code when the runtime loads
 * it. Registration publishes the scene names, then gives the runtime one closure per scene that
 * passes the device services on to that scene's builder. The starter scene does the heavy work: it
 * creates the registry object, attaches the controllers, hands them their stores and services, and
 * connects them with one another at the end. The services are held by plain pointer, so they must
 * still exist whenever a scene is built.
 */
#include "startup/GameScenes.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "framework/audio/AudioController.h"
#include "framework/config/ConfigController.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/config/SDKConfigController.h"
#include "framework/device/GameServices.h"
#include "framework/haptics/VibrationController.h"
#include "framework/performance/PerformanceController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/RegistryWiring.h"
#include "framework/scenes/SceneBuildList.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/SessionDataController.h"
#include "framework/settings/SettingsController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "framework/ui/widgets/LoadingUI.h"
#include "gameplay/GameplayScene.h"
#include "menu/MenuScene.h"
#include "player/AccountDataController.h"
#include "player/AuthenticationController.h"
#include "player/CurrencyDataController.h"
#include "player/FirebaseController.h"
#include "player/GameAnalyticsController.h"
#include "player/GameplayProgressController.h"
#include "player/LeaderboardController.h"
#include "player/NetworkController.h"
#include "player/PlayTimeController.h"
#include "player/PowerUpController.h"
#include "player/ServerConfigController.h"
#include "player/ServerInfoController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "player/WeeklyMinigameLeaderboardController.h"
#include "services/AdvertisementController.h"
#include "services/AppleSignInController.h"
#include "services/AudienceNetworkController.h"
#include "services/CrossPromotionConfigController.h"
#include "services/FacebookController.h"
#include "services/GDPRController.h"
#include "services/GameViewControllers.h"
#include "services/GoogleSignInController.h"
#include "services/GoogleUMPController.h"
#include "services/InAppPurchaseConfigController.h"
#include "services/IosSupportController.h"
#include "services/NeverDestroyControllerManager.h"
#include "services/ReCaptchaController.h"
#include "startup/GameInitializationController.h"
#include "startup/GameLoaderSceneController.h"
#include "startup/StarterSceneController.h"
#include "startup/debug/DebugPanel.h"

namespace Assets::Scripts {

namespace {

using SceneBuilder = void (*)(engine::Runtime&, GameServices&);

// Places the transition canvas well above low sorting orders, while the debug panel's canvas, at
// 32000, still sorts over it.
constexpr int kTransitionSortingOrder = 1000;
// Sizes the colour table and bounds the loop that makes the pictures. Raising it without adding a
// colour leaves the new picture with a value-initialised one.
constexpr int kLoadingPictureCount = 2;
const engine::Color kLoadingPictureColors[kLoadingPictureCount] = {{0.16f, 0.20f, 0.36f, 1.0f},
                                                                   {0.30f, 0.16f, 0.34f, 1.0f}};

void AddCamera() {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.GetTransform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
}

void BuildGameLoaderScene(engine::Runtime&, GameServices&) {
    AddCamera();
    engine::GameObject::Create("GameLoaderSceneController").AddComponent<GameLoaderSceneController>();
}

// The registry has to be built before the controller: StarterSceneController::Start looks up the
// registry's GameInitializationController and throws when there is none.
void BuildStarterScene(engine::Runtime& runtime, GameServices& services) {
    AddCamera();
    BuildControllerRegistry(runtime, services);
    engine::GameObject::Create("StarterSceneController").AddComponent<StarterSceneController>();
}

void BuildMenuScene(engine::Runtime& runtime, GameServices& services) {
    AddCamera();
    BuildMenuSceneContent(runtime, services);
}

// Unlike the other builders this one adds no camera of its own and leaves the whole scene to the
// gameplay code. The unused services parameter is there so that the function fits SceneBuilder.
void BuildGameplayScene(engine::Runtime& runtime, GameServices&) {
    ::Assets::VornGames::Game::Scripts::BuildGameplaySceneContent(runtime);
}

// One row of the build list. The name is both the key the scene is registered under and the name
// callers pass to LoadScene; the builder is a plain function pointer, which lets the table be
// constexpr.
struct GameScene {
    const char* name;
    SceneBuilder build;
};

// The build list: the one place where the game's scenes are named and built.
constexpr GameScene kGameScenes[] = {
    {SceneConstants::TOKEN_SCENE_NAME_GAME_LOADER, BuildGameLoaderScene},
    {SceneConstants::TOKEN_SCENE_NAME_STARTER, BuildStarterScene},
    {SceneConstants::TOKEN_SCENE_NAME_MENU, BuildMenuScene},
    {SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY, BuildGameplayScene},
};

// Takes the RectTransform the object already has and adds one only when there is none, so it can
// be called on objects with or without a UI component.
void StretchedRect(engine::GameObject& object) {
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    (rect != nullptr ? *rect : object.AddComponent<engine::RectTransform>()).Stretch();
}

// The fade overlay and the loading screen, above everything else, under the transition controller.
void BuildTransitionScreens(SceneLoadingController& scenes) {
    // Parented to the controller's own object, so the screens stay in the same tree as the
    // controller that holds pointers to them.
    auto& canvasObject = engine::GameObject::Create("TransitionCanvas", &scenes.GetGameObject());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kTransitionSortingOrder);

    auto& fadeObject = engine::GameObject::Create("FadeOverlay", &canvasObject);
    engine::Image& fade = fadeObject.AddComponent<engine::Image>();
    fade.GetRectTransform().Stretch();
    fade.SetColor(scenes.FadeColor);
    // The overlay starts inactive and is only handed over here; showing it is left to the holder
    // of FadeImage. Its colour is read from the controller once, so a later change of FadeColor
    // does not reach the image through this code.
    fadeObject.SetActive(false);
    scenes.FadeImage = &fade;

    auto& loadingObject = engine::GameObject::Create("LoadingScreen", &canvasObject);
    // This object is created bare, with no Image to bring a rect along, so the rect is ensured
    // before the stretched pictures are put under it.
    StretchedRect(loadingObject);
    scenes.LoadingBackground = &loadingObject.AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < kLoadingPictureCount; ++i) {
        // The index counts from 0 but the names from 1: i = 0 gives LoadingImage1 with the first
        // colour, i = 1 gives LoadingImage2 with the second.
        auto& picture = engine::GameObject::Create("LoadingImage" + std::to_string(i + 1), &loadingObject);
        engine::Image& image = picture.AddComponent<engine::Image>();
        image.SetColor(kLoadingPictureColors[i]);
        image.GetRectTransform().Stretch();
        // Each picture is switched off on its own as well as through its parent, so activating the
        // loading screen alone shows none of them; one from LoadingImages has to be activated too.
        picture.SetActive(false);
        scenes.LoadingImages.emplace_back(&picture);
    }
    loadingObject.SetActive(false);
    scenes.LoadingScreen = &loadingObject;
    scenes.LoadingUIPrefab = LoadingUITemplate();
}

} // namespace

// The list is filled from the table on the first call and kept in a static, so later calls return
// the same vector and the reference stays good for the rest of the run.
const std::vector<std::string>& GameSceneBuildList() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const GameScene& scene : kGameScenes) {
            list.emplace_back(scene.name);
        }
        return list;
    }();
    return names;
}

// The name list and the registrations are both derived from kGameScenes, so a scene added to the
// table appears in both, in the same position.
void RegisterGameScenes(engine::Runtime& runtime, GameServices& services) {
    SceneBuildList::Set(GameSceneBuildList());
    GameServices* held = &services;
    for (const GameScene& scene : kGameScenes) {
        // The closure runs later, when the scene is loaded, so it carries copies of the function
        // pointer and of the services' address and nothing that belongs to this call. The services
        // object itself is not copied.
        runtime.Scenes().Register(scene.name,
                                  [build = scene.build, held](engine::Runtime& rt) { build(rt, *held); });
    }
}

// AttachController fills the given registry field and returns the controller, which is why the
// services can be handed over in the same statement. The order matters where a later step uses an
// earlier result: the views need their queues, the transition screens need their controller, and
// the connecting calls at the end need a filled registry.
engine::GameObject& BuildControllerRegistry(engine::Runtime& runtime, GameServices& services) {
    // Everything below comes to life together once it is wired: the never-destroyed manager first, so
    // that its controllers hear the registry's OnInitialized.
    engine::Runtime::DeferredAwakeScope wiring(runtime);
    // A manager that already exists is kept, so building the registry a second time does not
    // create another one.
    if (NeverDestroyControllerManager::Instance() == nullptr) {
        engine::GameObject::Create("NeverDestroyControllerManager")
            .AddComponent<NeverDestroyControllerManager>();
    }

    auto& object = engine::GameObject::Create("ControllerManager");
    ControllerManager& registry = object.AddComponent<ControllerManager>();
    const platform::Configuration& configuration = services.Configuration();
    platform::PreferenceStore& store = services.Store();

    // These controllers read from the one configuration object the services own; the later
    // ConfigController and SettingsController load from the same object.
    AttachController(object, registry.ProjectConfigController).LoadFrom(configuration);
    AttachController(object, registry.SDKConfigController).LoadFrom(configuration);
    AttachController(object, registry.ServerConfigController).LoadFrom(configuration);
    AttachController(object, registry.InAppPurchaseConfigController).LoadFrom(configuration);
    AttachController(object, registry.CrossPromotionConfigController).LoadFrom(configuration);

    SupportLogController& supportLog = AttachController(object, registry.SupportLogController);
    // The log needs all three: a folder, the preference store and a mailer. They are handed over
    // while waking is still deferred, so they are in place before the controller comes to life.
    supportLog.SetDataFolder(services.DataFolder());
    supportLog.UsePreferenceStore(store);
    supportLog.UseMailer(services.Mailer());
    // The toast serves every scene from the registry's own tree.
    registry.InformationTextController = BuildInformationTextController(object);
    AttachController(object, registry.TimeController);

    // This controller draws on four sources: the loaded configuration, the preference store, the
    // remote config service and the cloud backend.
    ConfigController& config = AttachController(object, registry.ConfigController);
    config.LoadFrom(configuration);
    config.UsePreferenceStore(store);
    config.UseRemoteConfig(services.RemoteConfig());
    config.UseCloudBackend(services.CloudBackend());

    UserController& user = AttachController(object, registry.UserController);
    user.UsePreferenceStore(store);
    AttachController(object, registry.FirebaseController).UseCloudBackend(services.CloudBackend());
    AttachController(object, registry.GameAnalyticsController);
    NetworkController& network = AttachController(object, registry.NetworkController);
    // Requests and the check for a connection come from two separate services, so both have to be
    // set.
    network.UseHttpClient(services.Http());
    network.UseReachability(services.Reachability());
    AttachController(object, registry.AuthenticationController);
    AttachController(object, registry.AccountDataController);
    AttachController(object, registry.ServerInfoController);
    AttachController(object, registry.FacebookController).UseSocialSdk(services.Social());
    AttachController(object, registry.GoogleSignInController);

    SettingsController& settings = AttachController(object, registry.SettingsController);
    settings.LoadFrom(configuration);
    settings.UsePreferenceStore(store);
    AttachController(object, registry.AudioController);
    AttachController(object, registry.VibrationController);
    // The store handed over here is the same one the user, settings, config and progress
    // controllers get, so what they keep shares one place.
    AttachController(object, registry.PerformanceController).UsePreferenceStore(store);
    AttachController(object, registry.SessionDataController)
        .UseAdvertisingIdService(services.AdvertisingIds());
    AttachController(object, registry.PlayTimeController);

    AttachController(object, registry.GameplayProgressController).UsePreferenceStore(store);
    AttachController(object, registry.CurrencyDataController);
    AttachController(object, registry.PowerUpController);
    AttachController(object, registry.ServerSyncController);
    AttachController(object, registry.LeaderboardController);
    AttachController(object, registry.WeeklyMinigameLeaderboardController);

    AttachController(object, registry.GoogleUMPController).UseConsentService(services.Consent());
    AttachController(object, registry.IosSupportController);
    AttachController(object, registry.AudienceNetworkController);
    AttachController(object, registry.AppleSignInController);
    AttachController(object, registry.GDPRController);
    AttachController(object, registry.ReCaptchaController);

    // The live features, then advertisements, purchases and analytics.
    AttachChallengeControllers(object, registry, services);
    // These helpers take the registry as well as the object and the services because each attaches
    // a group of controllers rather than a single one.
    AttachEconomyControllers(object, registry, services);
    AttachGameplayControllers(object, registry, services);
    AttachAdvertisementControllers(object, registry, services);
    AttachPurchaseControllers(object, registry, services);
    AttachShopMenuPage(object);
    AttachAnalyticsControllers(object, registry, services);

    // The popup, page and warning queues, each on its canvas under the registry's object.
    ViewControllers views = AttachViewControllers(&object, &registry, &services.CloudBackend());
    // Needs the popup and page controllers that AttachViewControllers has just returned; both
    // pointers are dereferenced here, so this call cannot move above it.
    AttachMenuViews(*views.popups, *views.pages);

    SceneLoadingController& scenes = AttachController(object, registry.SceneLoadingController);
    scenes.UsePreferenceStore(store);
    // Comes after the controller is attached, because the canvas is parented to the controller's
    // object and the finished screens are written into its fields.
    BuildTransitionScreens(scenes);

    // Attaching does not start the game. StarterSceneController::Start later fetches this
    // controller from the registry and calls InitializeGame, by which time the wiring is complete.
    AttachController(object, registry.GameInitializationController)
        .UseServices(store, services.EchoProbe(), services.UrlOpener(), services.Startup());
    // What the framework's controllers follow of the player record and read of the services.
    ConnectPlayerToFramework(registry);
    ConnectServicesToFramework(registry);
#ifdef GAME_DEBUG_PANEL
    // Testers' builds only: F12 opens the debug options.
    BuildDebugPanel(object).UseServices(store, services.UrlOpener(), services.AdMediation());
#endif
    // Returning also ends the deferred-awake scope, so the components wake only now, with their
    // services and registry fields set.
    return object;
}

} // namespace Assets::Scripts
