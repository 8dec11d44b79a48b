/*
 * Drives a scene change as a state machine held in _phase. Begin starts the covering tween, whose
 * completion calls FlushAndLoad; the engine's active-scene notification then calls
 * SceneManagerOnActiveSceneChanged, and the uncovering tween ends in Finish, which goes back to
 * Idle and replays a waiting request. Begin records the kind of cover in _isFadeUsed and
 * _isLoadingScreenUsed, and the uncovering side reads and clears them, so nothing may change them
 * in between. Both sides share _coverTween, since covering has ended before uncovering starts.
 */
#include "framework/scenes/SceneLoadingController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;

// Both the tween and the subscription hold callbacks that capture this, so they must be gone
// before the controller is.
void SceneLoadingController::OnDestroy() {
    _coverTween.Kill();
    _activeSceneChanged.Reset();
}

void SceneLoadingController::OnApplicationFocus(bool focused) {
    if (!focused) {
        SavePreferences();
    }
}

// A missing store is an exception, and through LoadNextScene it stops the load. The result of Save
// is discarded, so a failed write does not hold up a scene change.
void SceneLoadingController::SavePreferences() {
    if (_store == nullptr) {
        throw std::logic_error("SceneLoadingController: no preference store was handed over");
    }
    (void)_store->Save();
}

// --- Requests ---------------------------------------------------------------------------------------

void SceneLoadingController::OpenScene(const std::string& sceneName, bool openWithFadeAnim) {
    // With openWithFadeAnim false neither cover is asked for, and an idle controller loads at
    // once.
    Begin({sceneName, false, openWithFadeAnim});
}

void SceneLoadingController::OpenSceneWithLoading(const std::string& sceneName) {
    Begin({sceneName, true, false});
}

void SceneLoadingController::Begin(const Request& request) {
    // Replacing the name is enough, because FlushAndLoad reads _targetSceneName only when the
    // tween completes. The newer request's choice of cover is dropped: OpenScene("A", true)
    // followed 0.2 s later by OpenSceneWithLoading("B") finishes the fade and opens B without the
    // loading screen. SceneChanging is raised once for each target.
    if (_phase == Phase::Covering) {
        // Still covering: the running transition opens the newer target instead.
        Announce(request.sceneName);
        return;
    }
    // Loading or Uncovering: there is one waiting place, so a later request overwrites an earlier
    // one. It is not announced until Finish passes it back to Begin.
    if (_phase != Phase::Idle) {
        _next = request;
        return;
    }
    Announce(request.sceneName);
    engine::Runtime& runtime = GetRuntime();
    // The loading screen wins when both covers are asked for, so at most one of the two flags is
    // true.
    _isFadeUsed = request.withFade && !request.withLoadingScreen;
    _isLoadingScreenUsed = request.withLoadingScreen;
    // Raised from 2 to 4 ms for the load; SceneManagerOnActiveSceneChanged puts the idle value
    // back.
    runtime.Settings().AssetUploadTimeSliceMs = kLoadingUploadBudgetMs;
    GetTime().SetTimeScale(1.0f);

    engine::Image* fade = FadeImage.Get();
    engine::CanvasGroup* background = LoadingBackground.Get();
    // Without a background group the fade is not tried instead: _isFadeUsed is already false for
    // such a request, so control falls through to the immediate load.
    if (_isLoadingScreenUsed && background != nullptr) {
        _phase = Phase::Covering;
        // The picture is chosen and the alpha zeroed before the screen is activated, so that it
        // does not flash up opaque or with the previous picture.
        PrepareLoadingScene();
        background->SetAlpha(0.0f);
        if (engine::GameObject* screen = LoadingScreen.Get()) {
            screen->SetActive(true);
            if (LoadingUIPrefab.IsValid() && !_loadingUI)
                _loadingUI = &LoadingUIPrefab.Instantiate(screen);
        }
        // The tween callbacks hold a handle instead of the raw pointer, so a group destroyed
        // midway is skipped; the getter then reports the end value 1.
        engine::Handle<engine::CanvasGroup> held(background);
        _coverTween = runtime.Tweens()
                          .To<float>([held] { return held ? held->Alpha() : 1.0f; },
                                     [held](float a) {
                                         if (held)
                                             held->SetAlpha(a);
                                     },
                                     1.0f, LoadingFadeInDuration)
                          .SetLink(LifeToken())
                          .OnComplete([this] { FlushAndLoad(); });
        return;
    }
    if (_isFadeUsed && fade != nullptr) {
        _phase = Phase::Covering;
        fade->SetColor(FadeColor);
        fade->SetAlpha(0.0f);
        fade->GetGameObject().SetActive(true);
        engine::Handle<engine::Image> held(fade);
        _coverTween = runtime.Tweens()
                          .To<float>([held] { return held ? held->GetAlpha() : 1.0f; },
                                     [held](float a) {
                                         if (held)
                                             held->SetAlpha(a);
                                     },
                                     1.0f, FadeInDuration)
                          .SetLink(LifeToken())
                          .OnComplete([this] { FlushAndLoad(); });
        return;
    }
    // Nothing to cover the screen with: load at once.
    _isFadeUsed = false;
    // With both flags false the uncovering side goes straight to Finish, as there is no cover to
    // take away.
    _isLoadingScreenUsed = false;
    FlushAndLoad();
}

void SceneLoadingController::Announce(const std::string& sceneName) {
    const std::string active = GetRuntime().Scenes().GetActiveScene().name;
    _previousSceneName = active;
    _targetSceneName = sceneName;
    VornActionExtension::SafeInvoke(SceneChanging, active, sceneName);
}

void SceneLoadingController::PrepareLoadingScene() {
    const int count = static_cast<int>(LoadingImages.size());
    if (count == 0) {
        return;
    }
    // With a single picture there is nothing else to pick.
    int index = GetRuntime().GetRandom().Range(0, count);
    // Draws again until the picture differs from the last one. With two pictures and 0 shown last,
    // draws of 0 are thrown away until 1 comes. The first time the last index is -1, so the first
    // draw stands.
    while (count > 1 && index == _lastLoadingImageIndex) {
        index = GetRuntime().GetRandom().Range(0, count);
    }
    for (auto& image : LoadingImages) {
        if (engine::GameObject* object = image.Get())
            object->SetActive(false);
    }
    if (engine::GameObject* shown = LoadingImages[static_cast<std::size_t>(index)].Get()) {
        shown->SetActive(true);
    }
    _lastLoadingImageIndex = index;
}

// --- Load ---------------------------------------------------------------------------------------------

void SceneLoadingController::FlushAndLoad() {
    _phase = Phase::Loading;
    // Begin has set this already, but the old scene may have changed the scale while the cover was
    // coming up.
    GetTime().SetTimeScale(1.0f);
    // The registry or either queue controller may be absent; the load goes ahead all the same.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        if (PopupController* popups = registry->PopupController.Get())
            popups->FlushForSceneChange();
        if (PageController* pages = registry->PageController.Get())
            pages->FlushForSceneChange();
    }
    LoadNextScene(_targetSceneName);
}

void SceneLoadingController::LoadNextScene(const std::string& sceneName) {
    engine::Runtime& runtime = GetRuntime();
    // Start of the time that counts towards MinimumLoadingScreenTime; the fade-in before it does
    // not count.
    _loadRequestTime = GetTime().TimeSinceStartup();
    SavePreferences();
    // Subscribing comes before LoadScene so that the notification cannot be missed. The check
    // keeps it to one subscription, which the handler drops again.
    if (!_activeSceneChanged) {
        _activeSceneChanged =
            runtime.Scenes().ActiveSceneChanged.Subscribe([this](engine::Scene previous, engine::Scene next) {
                SceneManagerOnActiveSceneChanged(previous, next);
            });
    }
    runtime.Scenes().LoadScene(sceneName);
}

void SceneLoadingController::SceneManagerOnActiveSceneChanged(engine::Scene previous, engine::Scene next) {
    engine::Runtime& runtime = GetRuntime();
    // Dropped at the first notification, so that a later change of the active scene that did not
    // come from LoadNextScene cannot start another uncovering.
    _activeSceneChanged.Reset();
    runtime.Settings().AssetUploadTimeSliceMs = kIdleUploadBudgetMs;
    GetTime().SetTimeScale(1.0f);
    _phase = Phase::Uncovering;

    if (_isLoadingScreenUsed) {
        _isLoadingScreenUsed = false;
        const double shown = GetTime().TimeSinceStartup() - _loadRequestTime;
        // The fade-out waits for what is left of the minimum time. With the default 0.6 s, a load
        // of 0.25 s waits another 0.35 s, while one of 2 s gives -1.4, clamped to 0.
        const double wait = std::clamp(MinimumLoadingScreenTime - shown, 0.0, MinimumLoadingScreenTime);
        engine::Handle<engine::CanvasGroup> held = LoadingBackground;
        _coverTween = runtime.Tweens()
                          .To<float>([held] { return held ? held->Alpha() : 0.0f; },
                                     [held](float a) {
                                         if (held)
                                             held->SetAlpha(a);
                                     },
                                     0.0f, LoadingFadeOutDuration)
                          .SetDelay(wait)
                          .SetLink(LifeToken())
                          .OnComplete([this, previous, next] {
                              if (engine::GameObject* screen = LoadingScreen.Get())
                                  screen->SetActive(false);
                              if (engine::GameObject* ui = _loadingUI.Get())
                                  engine::Destroy(*ui);
                              // An empty handle makes Begin instantiate the prefab anew for the
                              // next loading screen.
                              _loadingUI = {};
                              // Must stay last: Finish can start a waiting request at once, and
                              // that may activate the same loading screen, which the lines above
                              // would then hide.
                              Finish(previous, next);
                          });
        return;
    }
    if (!_isFadeUsed) {
        Finish(previous, next);
        return;
    }
    _isFadeUsed = false;
    engine::Handle<engine::Image> held = FadeImage;
    _coverTween = runtime.Tweens()
                      .To<float>([held] { return held ? held->GetAlpha() : 0.0f; },
                                 [held](float a) {
                                     if (held)
                                         held->SetAlpha(a);
                                 },
                                 0.0f, FadeOutDuration)
                      .SetLink(LifeToken())
                      .OnComplete([this, previous, next] {
                          if (engine::Image* fade = FadeImage.Get())
                              fade->GetGameObject().SetActive(false);
                          Finish(previous, next);
                      });
}

void SceneLoadingController::Finish(engine::Scene previous, engine::Scene next) {
    // Set before SceneChanged is raised, so that a subscriber asking for another scene starts a
    // transition instead of being put in the waiting place.
    _phase = Phase::Idle;
    VornActionExtension::SafeInvoke(SceneChanged, previous, next);
    if (_next) {
        // Copied out and cleared before Begin, which takes its request by reference. Left in
        // place, the request would run again at the next Finish.
        const Request request = *_next;
        _next.reset();
        Begin(request);
    }
}

void SceneLoadingController::InvokeActionAfterGivenTime(double seconds, std::function<void()> action) {
    StartRoutine(WaitAndInvoke(seconds, std::move(action)));
}

// The parameters are taken by value so that the coroutine owns them; references could dangle by
// the time the wait is over.
engine::Routine SceneLoadingController::WaitAndInvoke(double seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    VornActionExtension::SafeInvoke(action);
}

} // namespace Assets::Scripts
