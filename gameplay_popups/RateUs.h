#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "framework/models/GameModes.h"
#include "framework/ui/views/Popup.h"

namespace Assets::Scripts {
class UserController;
class PopupController;
class TimeController;
class AndroidInAppReviewController;
} // namespace Assets::Scripts

namespace Assets::VornGames::Game::Scripts {

// What the player record says about asking for a rating, at the start of a game.
struct RateUsState {
    ::Assets::VornGames::Common::Scripts::GameModes gameMode{};
    bool isGameRated = false;
    bool isFirstRateUsShown = false;
    int totalPlayCount = 0;
    int dailyPlayCount = 0;
    int64_t passedDaysNow = 0;
    int64_t passedDaysAtLastOpen = 0;
};
// Never in a daily game nor once rated; the first time after one completed game; after that at most
// once a local day, and only once a game was completed that day.
bool ShouldAskForRating(const RateUsState& state);

// The rating popup: five stars, Rate and close. A star or Rate rates the game for good; four or five
// stars, or Rate, ask for the store's review card (the store page when the card cannot show). Its first press
// takes the popup's input away.
class RateUsPopup : public ::Assets::Scripts::Popup {
public:
    std::array<engine::Handle<engine::Image>, 5> _fillStars;
    engine::Handle<engine::Button> _rateButton;
    engine::Color _unselectedStarColor;
    engine::Color _selectedStarColor;

    void ArrangePopup(const std::shared_ptr<::Assets::Scripts::PopupArgs>& popupArgs) override;
    void FillStars(int amount);
    void ResetFillStars() { FillStars(0); }
    void OnStarButtonClicked(int starAmount);
    void OnRateButtonClicked();
    void OnCloseButtonClicked() override;

protected:
    // The store's review card is prepared as soon as the popup exists, so that a rating opens it fast.
    void Awake() override;

private:
    void OpenStore();
    void TakeInputAway();

    engine::Handle<::Assets::Scripts::AndroidInAppReviewController> _androidInAppReviewController;
    int _currentStarAmount = 0;
    std::function<void()> _onLaterButtonClicked, _onClose;
    std::function<void(float)> _onStarButtonClicked, _onRateButtonClicked;
};

engine::Template RateUsPopupTemplate();

// Asks the player for a rating at the start of a game when it is due, and books the answer in the
// player record. The popup's close reports (rated, stars); it comes at once, (false, -1), when no ask
// is due.
class RateUsGameplayController : public engine::Component {
public:
    static constexpr const char* kLastOpenDayKey = "rate_us_open_passed_days_until_now";

    engine::Event<> OnRateUsPopupLater;
    engine::Event<float> OnRateUsPopupRate;
    engine::Event<> OnRateUsPopupOpen;
    engine::Event<bool, float> OnRateUsPopupClose;

    bool ShouldShowRateUs() const;
    void ShowRateUs(std::function<void()> onLater, std::function<void(float)> onRate,
                    std::function<void()> onOpen, std::function<void(bool, float)> onClose);
    void InitializeVariables();

protected:
    void Awake() override;

private:
    void OnRateUsPopupOpenCallback();
    // A star or the Rate button: each reports its own event, then the player has rated.
    void OnRateUsPopupStarCallback(float starAmount);
    void OnRateUsPopupRateCallback(float rateStarAmount);
    void Rated(float starAmount);
    void OnRateUsPopupLaterCallback();
    void OnRateUsPopupCloseCallback();
    int64_t PassedDaysNow() const;

    engine::Handle<::Assets::Scripts::UserController> _userController;
    engine::Handle<::Assets::Scripts::PopupController> _popupController;
    engine::Handle<::Assets::Scripts::TimeController> _timeController;
    ::Assets::VornGames::Common::Scripts::GameModes _gameMode{};
    bool _isRated = false;
    float _rateStarAmount = 5.0f;
    std::function<void()> _onLater, _onOpen;
    std::function<void(float)> _onRate;
    std::function<void(bool, float)> _onClose;
};

} // namespace Assets::VornGames::Game::Scripts
