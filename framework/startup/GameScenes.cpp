/*
 * Names the game's scenes and builds them in code. RegisterGameScenes gives the engine one builder
 * per scene name; the starter scene's builder calls BuildControllerRegistry, which creates the
 * controllers, hands them their services and adds the transition screens. The menu later reaches
 * the scene controller through ControllerManager::Instance(). The builders keep only a pointer to
 * GameServices, so that object must outlive the registered scenes.
 */
#include "framework/startup/GameScenes.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "framework/audio/AudioController.h"
#include "framework/config/ConfigController.h"
#include "framework/config/ProjectConfigController.h"
#include "framework/config/SDKConfigController.h"
#include "framework/debug/DebugPanel.h"
#include "framework/haptics/VibrationController.h"
#include "framework/performance/PerformanceController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/registry/NeverDestroyControllerManager.h"
#include "framework/scenes/SceneBuildList.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/session/PlayTimeController.h"
#include "framework/session/SessionDataController.h"
#include "framework/settings/SettingsController.h"
#include "framework/startup/GameInitializationController.h"
#include "framework/startup/GameLoaderSceneController.h"
#include "framework/startup/GameServices.h"
#include "framework/startup/StarterSceneController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/views/ViewControllers.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "framework/ui/widgets/LoadingUI.h"
#include "framework/ui/widgets/NoConnectionWarningController.h"
#include "gameplay/GameplayScene.h"
#include "player/AccountDataController.h"
#include "player/AuthenticationController.h"
#include "player/CurrencyDataController.h"
#include "player/FirebaseController.h"
#include "player/GameAnalyticsController.h"
#include "player/GameplayProgressController.h"
#include "player/LeaderboardController.h"
#include "player/NetworkController.h"
#include "player/PowerUpController.h"
#include "player/ServerConfigController.h"
#include "player/ServerInfoController.h"
#include "player/ServerSyncController.h"
#include "player/UserController.h"
#include "player/WeeklyMinigameLeaderboardController.h"
#include "services/AppleSignInController.h"
#include "services/AudienceNetworkController.h"
#include "services/CrossPromotionConfigController.h"
#include "services/FacebookController.h"
#include "services/GDPRController.h"
#include "services/GoogleSignInController.h"
#include "services/GoogleUMPController.h"
#include "services/InAppPurchaseConfigController.h"
#include "services/IosSupportController.h"
#include "services/ReCaptchaController.h"

namespace Assets::Scripts {

namespace {

using SceneBuilder = void (*)(engine::Runtime&, GameServices&);

// A canvas with a higher order would show through the transition, on top of the fade and the
// loading screen.
constexpr int kTransitionSortingOrder = 1000;
// Sizes the colour array and bounds the loop that makes the pictures, so another picture needs a
// higher count and one more colour. With two, PrepareLoadingScene alternates between them after
// the first draw, as it does not repeat the last one.
constexpr int kLoadingPictureCount = 2;
const engine::Color kLoadingPictureColors[kLoadingPictureCount] = {{0.16f, 0.20f, 0.36f, 1.0f},
                                                                   {0.30f, 0.16f, 0.34f, 1.0f}};

// The loader, starter and menu builders each call this, since a scene is loaded alone and needs a
// camera of its own.
void AddCamera() {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.GetTransform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
}

void BuildGameLoaderScene(engine::Runtime&, GameServices&) {
    AddCamera();
    engine::GameObject::Create("GameLoaderSceneController").AddComponent<GameLoaderSceneController>();
}

void BuildStarterScene(engine::Runtime& runtime, GameServices& services) {
    AddCamera();
    // Comes before the StarterSceneController: the deferred awakes run when this call returns, so
    // the registry is wired and awake by the time that component is added.
    BuildControllerRegistry(runtime, services);
    engine::GameObject::Create("StarterSceneController").AddComponent<StarterSceneController>();
}

// The menu's own content comes with its subsystem; until then the scene offers Play.
void BuildMenuScene(engine::Runtime&, GameServices&) {
    AddCamera();
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("MenuCanvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    BuildGoldBar<GoldBarUI>(area);
    BuildNoConnectionIndicator(area);
    Ui::Text(area, Ui::Place::Center({900, 200}, {0, 300}), "Calvix", Ui::TextStyle::Title());
    // The handler captures nothing and looks the registry up at each press, so it holds no pointer
    // that could go stale; without a registry or scene controller the press does nothing.
    Ui::TextButton(area, Ui::Place::Center({600, 170}, {0, -100}), "Play", Ui::ButtonStyle::Primary, [] {
        if (ControllerManager* registry = ControllerManager::Instance()) {
            if (SceneLoadingController* scenes = registry->SceneLoadingController.Get())
                scenes->OpenScene(SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY, true);
        }
    });
}

void BuildGameplayScene(engine::Runtime& runtime, GameServices&) {
    ::Assets::VornGames::Game::Scripts::BuildGameplaySceneContent(runtime);
}

// One row ties a name to its builder, so the build list and the registration below cannot drift
// apart. The builders are plain function pointers, which lets the table be constexpr.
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

// Uses the object's RectTransform if it has one and adds one otherwise, so a second one is not
// added.
void StretchedRect(engine::GameObject& object) {
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    (rect != nullptr ? *rect : object.AddComponent<engine::RectTransform>()).Stretch();
}

// The fade overlay and the loading screen, above everything else, under the transition controller.
void BuildTransitionScreens(SceneLoadingController& scenes) {
    // A child of the controller's object, so the screens share its lifetime instead of that of the
    // scene being replaced.
    auto& canvasObject = engine::GameObject::Create("TransitionCanvas", &scenes.GetGameObject());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kTransitionSortingOrder);

    auto& fadeObject = engine::GameObject::Create("FadeOverlay", &canvasObject);
    engine::Image& fade = fadeObject.AddComponent<engine::Image>();
    fade.GetRectTransform().Stretch();
    fade.SetColor(scenes.FadeColor);
    // Inactive until Begin needs it; the end of the fade-out switches it off again.
    fadeObject.SetActive(false);
    // Begin takes an empty handle to mean there is no overlay and loads without a fade.
    scenes.FadeImage = &fade;

    auto& loadingObject = engine::GameObject::Create("LoadingScreen", &canvasObject);
    StretchedRect(loadingObject);
    // The group sits on the parent of the pictures and of the caption and bar, so a single alpha
    // fades them together.
    scenes.LoadingBackground = &loadingObject.AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < kLoadingPictureCount; ++i) {
        // Object names count from 1 and list positions from 0: "LoadingImage1" is index 0, the
        // number LastLoadingImageIndex reports.
        auto& picture = engine::GameObject::Create("LoadingImage" + std::to_string(i + 1), &loadingObject);
        engine::Image& image = picture.AddComponent<engine::Image>();
        image.SetColor(kLoadingPictureColors[i]);
        image.GetRectTransform().Stretch();
        // Hidden at first; PrepareLoadingScene switches on one picture per transition.
        picture.SetActive(false);
        scenes.LoadingImages.emplace_back(&picture);
    }
    loadingObject.SetActive(false);
    scenes.LoadingScreen = &loadingObject;
    // Only the template is stored here; Begin makes the instance under the loading screen.
    scenes.LoadingUIPrefab = LoadingUITemplate();
}

// One child object of the registry per controller, wired into its registry field.
template <class T> T& Attach(engine::GameObject& registryObject, engine::Handle<T>& field) {
    // Named after the controller's type, so each controller can be told apart in the object tree.
    engine::GameObject& object = engine::GameObject::Create(engine::ShortTypeName<T>(), &registryObject);
    T& controller = object.AddComponent<T>();
    // The field is filled while awakes are still deferred, so a controller can find another
    // through the registry in its Awake whichever was attached first. SessionDataController relies
    // on this for the support log.
    field = engine::Handle<T>(&controller);
    return controller;
}

} // namespace

const std::vector<std::string>& GameSceneBuildList() {
    // Built once, at the first call, in the order of kGameScenes; being static, it keeps the
    // returned reference valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const GameScene& scene : kGameScenes) {
            list.emplace_back(scene.name);
        }
        return list;
    }();
    return names;
}

void RegisterGameScenes(engine::Runtime& runtime, GameServices& services) {
    SceneBuildList::Set(GameSceneBuildList());
    // A pointer that the lambdas below copy, so they do not refer to this function's parameter
    // after it returns.
    GameServices* held = &services;
    for (const GameScene& scene : kGameScenes) {
        // Copies the builder into the lambda, while the runtime is taken as an argument when the
        // scene is built.
        runtime.Scenes().Register(scene.name,
                                  [build = scene.build, held](engine::Runtime& rt) { build(rt, *held); });
    }
}

// Builds the controller tree in two stages: objects are created and given their services while
// awakes are held back, then the awakes run together as the scope closes. Anything a controller
// needs in Awake must therefore be handed over in this function.
engine::GameObject& BuildControllerRegistry(engine::Runtime& runtime, GameServices& services) {
    // Everything below comes to life together once it is wired: the never-destroyed manager first, so
    // that its controllers hear the registry's OnInitialized.
    engine::Runtime::DeferredAwakeScope wiring(runtime);
    // The check keeps a second call from adding another manager beside the one still alive.
    if (NeverDestroyControllerManager::Instance() == nullptr) {
        engine::GameObject::Create("NeverDestroyControllerManager")
            .AddComponent<NeverDestroyControllerManager>();
    }

    auto& object = engine::GameObject::Create("ControllerManager");
    ControllerManager& registry = object.AddComponent<ControllerManager>();
    const platform::Configuration& configuration = services.Configuration();
    // The controllers below share this one store, so a save made by one also writes what the
    // others have set.
    platform::PreferenceStore& store = services.Store();

    // LoadFrom runs during the wiring, before the controller's Awake, so it cannot count on
    // anything Awake sets up; in return the configuration is there when the awakes begin.
    Attach(object, registry.ProjectConfigController).LoadFrom(configuration);
    Attach(object, registry.SDKConfigController).LoadFrom(configuration);
    Attach(object, registry.ServerConfigController).LoadFrom(configuration);
    Attach(object, registry.InAppPurchaseConfigController).LoadFrom(configuration);
    Attach(object, registry.CrossPromotionConfigController).LoadFrom(configuration);

    SupportLogController& supportLog = Attach(object, registry.SupportLogController);
    supportLog.SetDataFolder(services.DataFolder());
    supportLog.UsePreferenceStore(store);
    // The toast serves every scene from the registry's own tree.
    registry.InformationTextController = BuildInformationTextController(object);
    Attach(object, registry.TimeController);

    ConfigController& config = Attach(object, registry.ConfigController);
    config.LoadFrom(configuration);
    config.UsePreferenceStore(store);
    config.UseRemoteConfig(services.RemoteConfig());

    UserController& user = Attach(object, registry.UserController);
    user.UsePreferenceStore(store);
    Attach(object, registry.FirebaseController).UseCloudBackend(services.CloudBackend());
    Attach(object, registry.GameAnalyticsController);
    NetworkController& network = Attach(object, registry.NetworkController);
    network.UseHttpClient(services.Http());
    network.UseReachability(services.Reachability());
    Attach(object, registry.AuthenticationController);
    Attach(object, registry.AccountDataController);
    Attach(object, registry.ServerInfoController);
    Attach(object, registry.FacebookController).UseSocialSdk(services.Social());
    Attach(object, registry.GoogleSignInController);

    SettingsController& settings = Attach(object, registry.SettingsController);
    // Supplies the pass phrase and salt that Start may need to decipher an older installation's
    // settings.
    settings.LoadFrom(configuration);
    settings.UsePreferenceStore(store);
    Attach(object, registry.AudioController);
    Attach(object, registry.VibrationController);
    Attach(object, registry.PerformanceController).UsePreferenceStore(store);
    // Must be handed over here: Awake asks for the identifier and throws if there is no service.
    Attach(object, registry.SessionDataController).UseAdvertisingIdService(services.AdvertisingIds());
    Attach(object, registry.PlayTimeController);

    Attach(object, registry.GameplayProgressController).UsePreferenceStore(store);
    Attach(object, registry.CurrencyDataController);
    Attach(object, registry.PowerUpController);
    Attach(object, registry.ServerSyncController);
    Attach(object, registry.LeaderboardController);
    Attach(object, registry.WeeklyMinigameLeaderboardController);

    Attach(object, registry.GoogleUMPController).UseConsentService(services.Consent());
    Attach(object, registry.IosSupportController);
    Attach(object, registry.AudienceNetworkController);
    Attach(object, registry.AppleSignInController);
    Attach(object, registry.GDPRController);
    Attach(object, registry.ReCaptchaController);

    // The popup, page and warning queues, each on its canvas under the registry's object.
    AttachViewControllers(&object, &registry);

    SceneLoadingController& scenes = Attach(object, registry.SceneLoadingController);
    // Not optional: without a store the save before each load, or at a loss of focus, throws.
    scenes.UsePreferenceStore(store);
    // Needs the attached controller, because the canvas is parented to its object, the overlay
    // takes its FadeColor and the handles are written into its fields.
    BuildTransitionScreens(scenes);

    Attach(object, registry.GameInitializationController)
        .UseServices(store, services.EchoProbe(), services.UrlOpener(), services.Startup());
#ifdef GAME_DEBUG_PANEL
    // Testers' builds only: F12 opens the debug options.
    BuildDebugPanel(object).UseServices(store, services.UrlOpener());
#endif
    // The wiring scope closes on return, and the deferred awakes run then, with the registry's
    // handles in place.
    return object;
}

} // namespace Assets::Scripts
