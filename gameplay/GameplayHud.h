#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Label;
class Button;
class Image;
} // namespace engine

namespace Assets::Scripts {
class ConfigController;

// What the reward popups reach of the gameplay screen's display (their argument records carry it): the
// fly-in of collected stars onto the pause button.
class GameplayUI : public engine::Component {
public:
    using Action = std::function<void()>;
    virtual void CollectStar(int starAmount, bool showCollectAmountText, engine::Vector2 collectStartPos,
                             Action onCollectComplete) = 0;
    virtual void CompleteCollectStarAnimationsImmediately() = 0;
};
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

class InputGameplayController;
class CalvixGameplayTutorialController;

// The gameplay screen's heads-up display: the score and the best score at the top, the pause button
// beside them, the dark overlay that fades in behind the revive offer and the result page, and the
// stars that a reward flies onto the pause button. It shows what the scene controller hands it and owns
// no game state.
class GameplayHud : public ::Assets::Scripts::GameplayUI {
public:
    using Action = std::function<void()>;

    static constexpr float ShowDarkTweenAlpha = 0.75f;
    static constexpr float DefaultShowDarkTweenDuration = 1.0f;
    static constexpr const char* ShowDarkDurationKey = "level_end_show_dark_duration";

    // Raised when the pause button is tapped while the board takes touches and no tutorial runs.
    engine::Event<> OnPauseButtonClick;

    // Builds the display under a screen canvas of the game's reference size.
    void Build(engine::GameObject& safeArea);
    // What the pause button's tap guard reads.
    void SetInput(const InputGameplayController* input) { _input = input; }
    void SetTutorial(const CalvixGameplayTutorialController* tutorial) { _tutorial = tutorial; }

    // The pause button takes taps, or not.
    void ShowGameplayUI();
    void HideGameplayUI();
    // Shows or hides the pause button.
    void SetPauseButtonStatus(bool status);
    void OnPauseButtonClicked();
    bool IsPauseButtonShown() const;
    bool IsPauseButtonInteractable() const;

    // The score bar: the best score shows only in standard games.
    void SetHighScoreStatus(bool status);
    // Both numbers at once, any count-up stopped.
    void SetScore(int score, int highScore);
    void UpdateScoreText(int score);
    void UpdateHighScoreText(int highScore);
    // A number counts from start to end in 0.25 s of game time, linear. A count asked for while one runs
    // is ignored: the scene stops the running one first. A stop leaves the number where it got to.
    static constexpr double ChangeScoreTweenDuration = 0.25;
    void StartChangeScoreTween(int startScore, int endScore);
    void StopChangeScoreTween();
    void StartChangeHighscoreTween(int startHighScore, int endHighScore);
    void StopChangeHighscoreTween();
    bool IsScoreCountingUp() const { return _changeScoreTween.IsAlive(); }
    bool IsHighscoreCountingUp() const { return _changeHighscoreTween.IsAlive(); }
    // Shows or hides the score's number (the merge preview stands in its place while a chain is dragged).
    void SetScoreStatus(bool status);
    bool IsScoreShown() const;
    // The score's place in the bar.
    engine::GameObject& ScorePlace() const { return *_scorePlace; }
    int ShownScore() const { return _shownScore; }
    int ShownHighScore() const { return _shownHighScore; }

    // The dark overlay: fades to 0.75 over the configured time, on game time. A fade asked for while
    // one runs calls back when that one ends, so no caller waits for nothing.
    void StartShowDark(Action onComplete);
    void StopShowDark();
    void ResetDark();
    float DarkAlpha() const;
    float ShowDarkTweenDuration() const { return _showDarkTweenDuration; }

    // The star fly-in: up to five stars, 0.05 s apart, from a world point (the star layer's centre for
    // (0, 0)) onto the pause button's icon, which shakes as each lands; with the label, "+N" for the
    // whole amount rises from the start point. All of it runs on real time, so it plays while the game
    // is paused. The callback runs once the last star has landed, at once below 1 star. A new fly-in
    // lands the stars in flight at once; the one it cut short calls back then, also when some of its
    // stars had not left yet.
    static constexpr int MaxFlyingStars = 5;
    static constexpr double StarLaunchInterval = 0.05;
    static constexpr double StarFlightSeconds = 1.0;
    void CollectStar(int starAmount, bool showCollectAmountText, engine::Vector2 collectStartPos,
                     Action onCollectComplete) override;
    void CompleteCollectStarAnimationsImmediately() override;
    std::size_t StarsInFlight() const { return _collectingStars.size(); }
    bool IsStarCollectAmountTextShown() const;
    std::string StarCollectAmountText() const;
    // Where the stars land, in world units.
    engine::Vector3 PauseButtonIconWorldPosition() const;

    // The random spread of the stars' start points around the start.
    float _collectStarRandomMinX = -60.0f;
    float _collectStarRandomMaxX = 60.0f;
    float _collectStarRandomMinY = -40.0f;
    float _collectStarRandomMaxY = 40.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct FlyingStar {
        engine::GameObject* star = nullptr;
        engine::Tween move;
    };
    // The fly-in under way, from CollectStar until its callback has run.
    struct StarFlight {
        bool active = false;
        int stars = 0;
        int landed = 0;
        Action onComplete;
    };

    void FinishShowDark();
    engine::Routine CollectStarRoutine(int starAmount, bool showCollectAmountText, engine::Vector3 start);
    void LaunchStar(engine::Vector3 start);
    void LandStar(engine::GameObject* star);
    void FinishStarFlight();
    void ShowStarCollectAmountText(int starAmount, engine::Vector3 start);
    engine::Tween CountUp(engine::Label* label, int& shown, int start, int end);

    const InputGameplayController* _input = nullptr;
    const CalvixGameplayTutorialController* _tutorial = nullptr;
    engine::GameObject* _scorePlace = nullptr;
    engine::Label* _score = nullptr;
    engine::Label* _highScore = nullptr;
    engine::Label* _highScoreCaption = nullptr;
    engine::Button* _pause = nullptr;
    engine::Image* _dark = nullptr;
    engine::Tween _showDarkTween;
    std::vector<Action> _showDarkCallbacks;
    float _showDarkTweenDuration = DefaultShowDarkTweenDuration;
    engine::GameObject* _pauseButtonImage = nullptr;
    engine::Vector3 _initialPauseButtonImageScale{1.0f, 1.0f, 1.0f};
    engine::GameObject* _starCollectItemContainer = nullptr;
    engine::Label* _starCollectAmountText = nullptr;
    engine::ObjectPool _starPool;
    engine::RoutineHandle _collectStarRoutine;
    std::vector<FlyingStar> _collectingStars;
    StarFlight _starFlight;
    engine::Tween _pauseIconShake;
    std::vector<engine::Tween> _starTextTweens;
    bool _tearingDown = false;
    int _shownScore = 0;
    int _shownHighScore = 0;
    engine::Tween _changeScoreTween;
    engine::Tween _changeHighscoreTween;
};

} // namespace Assets::VornGames::Game::Scripts
