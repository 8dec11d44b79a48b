#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class CanvasGroup;
class GameObject;
} // namespace engine

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

// Every change of scene after the start-up goes through here: the transition is announced
// (SceneChanging), the screen is covered by a dark fade or by the loading screen, the popup and page
// queues are flushed, the preferences saved, the next scene loaded alone, and the screen uncovered
// once it is active (SceneChanged). One transition runs at a time: a request made while one is still
// covering the screen takes its place (the latest target wins), and one made after the load was asked
// for runs when the current transition has ended.
class SceneLoadingController : public engine::Component {
public:
    // The active scene's name when the transition began, and the scene to open.
    engine::Event<const std::string&, const std::string&> SceneChanging;
    // The scenes of the engine's active-scene notification: the one that was active and the new one.
    engine::Event<engine::Scene, engine::Scene> SceneChanged;

    // The scene objects: the fade overlay, and the loading screen with its background group and its
    // pictures (one shown per transition). Set by the scene that holds the controller.
    engine::Handle<engine::Image> FadeImage;
    engine::Color FadeColor{35.0f / 255.0f, 35.0f / 255.0f, 35.0f / 255.0f, 0.0f};
    engine::Handle<engine::GameObject> LoadingScreen;
    engine::Handle<engine::CanvasGroup> LoadingBackground;
    std::vector<engine::Handle<engine::GameObject>> LoadingImages;
    // The caption and bar over the picture, made anew each time the loading screen is shown.
    engine::Template LoadingUIPrefab;

    double FadeInDuration = 0.5;
    double FadeOutDuration = 0.5;
    double LoadingFadeInDuration = 0.2;
    double MinimumLoadingScreenTime = 0.6;
    double LoadingFadeOutDuration = 0.2;

    static constexpr int kLoadingUploadBudgetMs = 4;
    static constexpr int kIdleUploadBudgetMs = 2;

    // The application's one preference store, saved before every load and at every focus loss.
    void UsePreferenceStore(platform::PreferenceStore& store) { _store = &store; }

    void OpenScene(const std::string& sceneName, bool openWithFadeAnim);
    void OpenSceneWithLoading(const std::string& sceneName);
    const std::string& GetPreviousOpenSceneName() const { return _previousSceneName; }
    void InvokeActionAfterGivenTime(double seconds, std::function<void()> action);

    bool IsTransitionRunning() const { return _phase != Phase::Idle; }
    // The scene the running transition opens (the last one asked for).
    const std::string& TargetSceneName() const { return _targetSceneName; }
    // The picture index shown last; -1 before any.
    int LastLoadingImageIndex() const { return _lastLoadingImageIndex; }
    // The caption and bar of the loading screen on show; none while it is hidden.
    engine::GameObject* LoadingUIObject() const { return _loadingUI.Get(); }

protected:
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    enum class Phase { Idle, Covering, Loading, Uncovering };
    struct Request {
        std::string sceneName;
        bool withLoadingScreen = false;
        bool withFade = false;
    };

    void Begin(const Request& request);
    void Announce(const std::string& sceneName);
    void FlushAndLoad();
    void LoadNextScene(const std::string& sceneName);
    void PrepareLoadingScene();
    void SceneManagerOnActiveSceneChanged(engine::Scene previous, engine::Scene next);
    void Finish(engine::Scene previous, engine::Scene next);
    void SavePreferences();
    engine::Routine WaitAndInvoke(double seconds, std::function<void()> action);

    platform::PreferenceStore* _store = nullptr;

    Phase _phase = Phase::Idle;
    std::string _targetSceneName;
    std::optional<Request> _next;
    bool _isFadeUsed = false;
    bool _isLoadingScreenUsed = false;
    double _loadRequestTime = 0;
    std::string _previousSceneName;
    int _lastLoadingImageIndex = -1;
    engine::Tween _coverTween;
    engine::Handle<engine::GameObject> _loadingUI;
    engine::Subscription _activeSceneChanged;
};

} // namespace Assets::Scripts
