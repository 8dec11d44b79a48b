/*
 * Checks when the game asks for a rating, how support mail links are escaped, and what the rating,
 * settings and support popups do when their buttons are pressed. The fixture registers the
 * controllers the popups look up; vibration and analytics are replaced by classes that write down
 * their calls, and the review store is one the test polls itself. Popups are opened through their
 * gameplay controllers, or directly for support, and answered by calling the button handlers or
 * pressing the back key. Results are then read from the user's data, the preference store and the
 * recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupStage.h"
#include "framework/haptics/VibrationController.h"
#include "framework/settings/SettingsController.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/time/TimeController.h"
#include "gameplay/SettingsGameplayController.h"
#include "gameplay_popups/RateUs.h"
#include "gameplay_popups/SettingsPopups.h"
#include "platform/InAppReview.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "services/AnalyticsController.h"
#include "services/InAppReviewController.h"

namespace {

using namespace popuptest;
using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

// Stands in for the device's vibration: buzzes are counted and status changes kept in order, so a
// test can tell an unwanted call from a missing one.
class CountingVibration : public S::VibrationController {
public:
    int vibrations = 0;
    std::vector<bool> statuses;
    void SetHapticStatus(bool status) override { statuses.push_back(status); }
    void VibrateDefault() override { ++vibrations; }
};

TEST(RateUsRule, AsksAfterTheFirstCompletedGameThenAtMostOnceADay) {
    struct Case {
        const char* what;
        RateUsState state;
        bool ask;
    };
    // The last two numbers are days: 100 and 100 is the same day, 101 and 100 a later one. The two
    // later-day rows differ only in the number before them, 1 against 0, and that alone turns the
    // answer. A rated game or the daily challenge is refused although both counts are 5.
    const Case cases[] = {
        {"first game ever", {GameModes::Standard, false, false, 0, 0, 100, 0}, false},
        {"after one completed game", {GameModes::Standard, false, false, 1, 1, 100, 0}, true},
        {"again the same day", {GameModes::Standard, false, true, 5, 3, 100, 100}, false},
        {"a later day with a game completed", {GameModes::Standard, false, true, 5, 1, 101, 100}, true},
        {"a later day before any game completed", {GameModes::Standard, false, true, 5, 0, 101, 100}, false},
        {"rated", {GameModes::Standard, true, false, 5, 5, 101, 0}, false},
        {"daily challenge", {GameModes::DailyChallenge, false, false, 5, 5, 101, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldAskForRating(c.state), c.ask) << c.what;
}

TEST(SupportMail, IsTitledWithTheGamesName) {
    EXPECT_EQ(SupportMailTitle("Calvix"), "Calvix Support");
}

TEST(SupportMail, LinkTextsAreEscapedWithSpacesAsPercentTwenty) {
    EXPECT_EQ(MailEscapeURL("Calvix Support"), "Calvix%20Support");
    // Escaping works on UTF-8 bytes, so the single letter é becomes the two groups %C3%A9. A real
    // plus sign has to become %2B, as it could otherwise be taken for a space.
    EXPECT_EQ(MailEscapeURL("a+b&c=d/é"), "a%2Bb%26c%3Dd%2F%C3%A9");
    // Letters, digits and the four marks - _ . ~ pass through unchanged.
    EXPECT_EQ(MailEscapeURL("safe-_.~09"), "safe-_.~09");
}

// The analytics events of the rating and settings popups, as "<event> <value>".
class HeardAnalytics : public S::AnalyticsController {
public:
    std::vector<std::string> heard;
    void SendRateUsStarAmountClickedEvent(float stars) override {
        // Converted to int so that the record reads "4" and not "4.000000".
        heard.push_back("rate_us_star_amount_clicked " + std::to_string(static_cast<int>(stars)));
    }
    void SendRateUsRateButtonClickedEvent() override { heard.push_back("rate_us_rate_button_clicked"); }
    void SenButtonClicked(const std::string& name) override { heard.push_back("button_clicked " + name); }
};

class SettingsAndRateUsTest : public ::testing::Test {
protected:
    SettingsAndRateUsTest() {
        stage.popups->_rateUsPopup = RateUsPopupTemplate();
        stage.popups->_settingsPopup = SettingsPopupTemplate();
        time = &engine::GameObject::Create("TimeController").AddComponent<S::TimeController>();
        stage.registry->TimeController = time;
        settings = &engine::GameObject::Create("SettingsController").AddComponent<S::SettingsController>();
        // Settings are kept in the stage's own store, so a test neither reads nor changes
        // preferences from elsewhere.
        settings->UsePreferenceStore(*stage.store);
        stage.registry->SettingsController = settings;
        vibration = &engine::GameObject::Create("VibrationController").AddComponent<CountingVibration>();
        stage.registry->VibrationController = vibration;
        review = &engine::GameObject::Create("AndroidInAppReviewController")
                      .AddComponent<S::AndroidInAppReviewController>();
        // Gives the controller the fixture's review store, whose counters the rating test reads,
        // and the fixture's link opener.
        review->UseServices(reviewStore, urls);
        stage.registry->AndroidInAppReviewController = review;
        analytics = &engine::GameObject::Create("AnalyticsController").AddComponent<HeardAnalytics>();
        stage.registry->AnalyticsController = analytics;
        // One frame lets the new components start before a test uses them.
        stage.view.Tick();
    }
    // Polls the review store before each frame, because its replies need polling and a plain
    // stage.Run would not do that. The 1e-9 keeps rounding in the sum from adding a frame: 0.3 s
    // is 18 frames and 0.1 s is 6.
    void RunWithStore(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            reviewStore.Poll();
            stage.view.Tick();
        }
    }
    // Null when no popup is open or when the open one is of another type, so a test can check for
    // the right popup in one step.
    template <class T> T* Active() const { return dynamic_cast<T*>(stage.popups->GetCurrentActivePopup()); }
    // A new controller for each call, so nothing is left over in it from an earlier ask.
    RateUsGameplayController& MakeRateUs() {
        return engine::GameObject::Create("RateUs").AddComponent<RateUsGameplayController>();
    }
    // -1 when no day has been stored, which cannot be mistaken for a real day count.
    int LastOpenDay() const {
        return stage.store->Secure().GetInt(RateUsGameplayController::kLastOpenDayKey, -1);
    }

    PopupStage stage;
    S::TimeController* time = nullptr;
    S::SettingsController* settings = nullptr;
    CountingVibration* vibration = nullptr;
    platform::InAppReview reviewStore{{.Available = true}};
    platform::UrlOpener urls{"true"};
    S::AndroidInAppReviewController* review = nullptr;
    HeardAnalytics* analytics = nullptr;
};

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using SettingsAndRateUsScreenshots = SettingsAndRateUsTest;

// Each answer books what it should: a star or Rate rates the game for good, four or five stars and Rate
// open the store's review card (prepared when the popup opened), later rates nothing; the close
// reports the answer, and analytics hear the star or the Rate button.
TEST_F(SettingsAndRateUsScreenshots, TheRatingAnswersAreBookedAndReported) {
    enum class Answer { OneStar, FourStars, Rate, Later };
    struct Case {
        Answer answer;
        bool rated;
        float stars;
        int reviews;
        std::vector<std::string> events;
    };
    // Rate and Later both report 5 stars, so only the flag tells them apart. One star books a
    // rating without opening the review card.
    const Case cases[] = {{Answer::OneStar, true, 1, 0, {"rate_us_star_amount_clicked 1"}},
                          {Answer::FourStars, true, 4, 1, {"rate_us_star_amount_clicked 4"}},
                          {Answer::Rate, true, 5, 1, {"rate_us_rate_button_clicked"}},
                          {Answer::Later, false, 5, 0, {}}};
    for (const Case& c : cases) {
        analytics->heard.clear();
        // The first three answers rate the game for good, which would stop the next case from
        // asking. Clearing both flags and counting one more completed game meets the rule for a
        // first ask again.
        stage.user->SetIsGameRated(false);
        stage.user->SetIsFirstRateUsShown(false);
        stage.user->IncreaseMinigameTotalPlayCount();
        RateUsGameplayController& rateUs = MakeRateUs();
        std::vector<std::pair<bool, float>> closes;
        // The store's counters run on through all the cases, so each case compares with its own
        // starting values.
        const int preparedBefore = reviewStore.RequestCount();
        const int cardsBefore = reviewStore.LaunchCount();
        rateUs.ShowRateUs({}, {}, {}, [&](bool rated, float stars) { closes.emplace_back(rated, stars); });
        RunWithStore(0.3);
        RateUsPopup* popup = Active<RateUsPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(reviewStore.RequestCount() - preparedBefore, 1);
        // The answer may destroy the popup, and the handle then gives null where the plain pointer
        // would dangle.
        engine::Handle<RateUsPopup> still(popup);
        EXPECT_TRUE(stage.user->GetIsFirstRateUsShown());
        // The day is stored when the popup opens, not when it is answered, so an ask that is put
        // off still uses up the day.
        EXPECT_EQ(LastOpenDay(), time->GetPassedDaysUntilNow());
        if (c.answer == Answer::FourStars)
            stage.Shot("rate-us-popup");
        switch (c.answer) {
        case Answer::OneStar:
            popup->OnStarButtonClicked(1);
            break;
        case Answer::FourStars:
            popup->OnStarButtonClicked(4);
            break;
        case Answer::Rate:
            popup->OnRateButtonClicked();
            break;
        case Answer::Later:
            stage.BackKey();
            break;
        }
        // A press that got through would show up as a second close, an extra analytics event or a
        // report of 2 stars.
        if (still.Get() != nullptr)
            still->OnStarButtonClicked(2); // the first press took the popup's input
        RunWithStore(0.1);
        EXPECT_EQ(reviewStore.LaunchCount() - cardsBefore, c.reviews);
        EXPECT_EQ(reviewStore.RequestCount() - preparedBefore, 1)
            << "the card prepared at the opening is used";
        // Exactly one entry, so this proves both what was reported and that it was reported once.
        EXPECT_EQ(closes, (std::vector<std::pair<bool, float>>{{c.rated, c.stars}}));
        EXPECT_EQ(stage.user->GetIsGameRated(), c.rated);
        EXPECT_EQ(analytics->heard, c.events);
        EXPECT_FALSE(stage.popups->IsPopupActive());
    }
}

// No completed game has been counted, so the rule refuses. The caller still gets its open and
// close callbacks, in that order and before any frame has run, and can go on as after a real
// popup. The -1 stars differ from the 5 reported when the player chooses later.
TEST_F(SettingsAndRateUsTest, NoAskReportsAtOnce) {
    RateUsGameplayController& rateUs = MakeRateUs();
    std::vector<std::string> heard;
    rateUs.ShowRateUs(
        {}, {}, [&] { heard.push_back("open"); },
        [&](bool rated, float stars) { heard.push_back(rated ? "rated" : std::to_string(int(stars))); });
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "-1"}));
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

// The light mode's short form, and the remove-ads row only while ads are not removed.
TEST_F(SettingsAndRateUsScreenshots, TheSettingsLayoutFollowsLightModeAndRemovedAds) {
    struct Case {
        bool lightMode, adsRemoved;
        engine::Vector2 size;
        bool home, removeAds;
        const char* shot;
    };
    // In light mode the remove-ads row stays hidden even though ads are not removed, and so does
    // Home: the short form takes precedence. A null picture name means that none is saved.
    const Case cases[] = {
        {false, false, SettingsPopup::kSizeWithRemoveAds, true, true, "settings-popup"},
        {false, true, SettingsPopup::kSizeWithoutRemoveAds, true, false, nullptr},
        {true, false, SettingsPopup::kSizeWithLightMode, false, false, "settings-popup-light-mode"}};
    // One controller serves all three openings, so it has to count as closed after each of them
    // before the next can start.
    SettingsGameplayController& controller =
        engine::GameObject::Create("Settings").AddComponent<SettingsGameplayController>();
    for (const Case& c : cases) {
        stage.user->SetIsLightModeActive(c.lightMode);
        stage.user->SetIsAdsRemoved(c.adsRemoved);
        int closes = 0;
        controller.ShowSettings({}, {}, {}, [&] { ++closes; });
        stage.Run(0.3);
        SettingsPopup* popup = Active<SettingsPopup>();
        ASSERT_NE(popup, nullptr);
        // Only the height is compared, as that is where a row makes the difference.
        EXPECT_EQ(popup->_popupBorderRectTransform->SizeDelta().y, c.size.y);
        EXPECT_EQ(popup->_homeButton->GetGameObject().ActiveSelf(), c.home);
        EXPECT_EQ(popup->_removeAdsButton->GetGameObject().ActiveSelf(), c.removeAds);
        if (c.shot != nullptr)
            stage.Shot(c.shot);
        popup->OnCloseButtonClicked();
        // Pressed again before the next frame, while the popup object still exists; the close must
        // be reported once all the same.
        popup->OnCloseButtonClicked();
        stage.view.Tick();
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(controller.IsOpen());
    }
}

// Home and Replay act after the interstitial (none here, so at once) and only once; the popup stays up
// for the scene change they make.
TEST_F(SettingsAndRateUsTest, HomeAndReplayActOnceAfterTheInterstitial) {
    SettingsGameplayController& controller =
        engine::GameObject::Create("Settings").AddComponent<SettingsGameplayController>();
    std::vector<std::string> heard;
    controller.ShowSettings([&] { heard.push_back("home"); }, [&] { heard.push_back("replay"); }, {},
                            [&] { heard.push_back("close"); });
    stage.Run(0.3);
    SettingsPopup* popup = Active<SettingsPopup>();
    // Three requests without a frame between them. The first one wins, and neither Home nor the
    // back key may add a callback.
    popup->OnReplayButtonClicked();
    popup->OnHomeButtonClicked();
    stage.BackKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"replay"}));
    // The ignored Home press leaves no event either, so the popup refuses it before it reaches
    // analytics.
    EXPECT_EQ(analytics->heard, (std::vector<std::string>{"button_clicked settings_replay_button"}));
    EXPECT_TRUE(controller.IsOpen());
}

TEST_F(SettingsAndRateUsTest, SwitchesToggleSoundAndVibrationAndTurningVibrationOnVibratesOnce) {
    SettingsGameplayController& controller =
        engine::GameObject::Create("Settings").AddComponent<SettingsGameplayController>();
    controller.ShowSettings({}, {}, {}, {});
    stage.Run(0.3);
    SettingsPopup* popup = Active<SettingsPopup>();
    // The test relies on sound and vibration being on at the start. If one were off, the first
    // press would turn it on and every check after it would be reversed.
    ASSERT_TRUE(popup->IsSoundShownOn());
    popup->OnAudioClicked();
    // The stored setting and the switch on screen are checked separately, since either could
    // change without the other.
    EXPECT_TRUE(settings->IsAudioMuted());
    EXPECT_FALSE(popup->IsSoundShownOn());

    ASSERT_TRUE(popup->IsVibrationShownOn());
    popup->OnVibrationStatusChangeButtonClicked(); // off: no buzz
    EXPECT_FALSE(stage.user->GetIsVibrationActive());
    EXPECT_EQ(vibration->vibrations, 0);
    popup->OnVibrationStatusChangeButtonClicked(); // on: one buzz
    EXPECT_TRUE(stage.user->GetIsVibrationActive());
    EXPECT_EQ(vibration->vibrations, 1);
    // One status for each press, in order. Opening the popup sends none, or the list would be
    // longer.
    EXPECT_EQ(vibration->statuses, (std::vector<bool>{false, true}));
}

// Closing the support popup would reopen the settings popup, which needs the record of the game that
// opened it; without one the popup just closes and says so in the support log.
TEST_F(SettingsAndRateUsScreenshots, TheSupportPopupClosesWithoutReopeningTheSettings) {
    // Only this test opens the support popup, so its template is set here and not in the fixture.
    stage.popups->_supportPopup = SupportPopupTemplate();
    auto& log = engine::GameObject::Create("SupportLog").AddComponent<S::SupportLogController>();
    // The log writes into the stage's folder, and it is registered before the popup opens so that
    // the message at closing has somewhere to go.
    log.SetDataFolder(stage.folder.Path());
    stage.registry->SupportLogController = &log;
    stage.popups->ShowSupportPopup();
    stage.Run(0.3);
    ASSERT_NE(Active<SupportPopup>(), nullptr);
    stage.Shot("support-popup");
    stage.BackKey();
    stage.Run(0.3);
    EXPECT_FALSE(stage.popups->IsPopupActive());
    // Looks for part of the message, so other entries in the log do no harm; the whole log is
    // printed if it is not found.
    EXPECT_NE(log.CachedText().find("the settings popup is not reopened"), std::string::npos)
        << log.CachedText();
}

} // namespace
