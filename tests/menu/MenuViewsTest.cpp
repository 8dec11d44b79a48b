/*
 * Opens the settings popup and other small views over a running menu, saves pictures of them and
 * checks what their buttons do. The tests call a button's handler or raise an event, let the clock
 * run where a view has to open or close, and then read the view, the controllers or the files in
 * the run's outbox folder. Views come from their controller through a dynamic cast, and a null
 * result ends the test before the view is used. Support mails, the power-up page and an animated
 * clock come last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "MenuFixture.h"
#include "engine/Stage.h"
#include "framework/settings/SettingsController.h"
#include "framework/ui/views/CommonWarnings.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/WarningController.h"
#include "menu/MenuSettingsPopup.h"
#include "menu/UtilityViewArgs.h"
#include "menu/UtilityViews.h"
#include "platform/Crypto.h"
#include "player/FirebaseController.h"
#include "player/UserController.h"
#include "services/AdBreakPageArgs.h"
#include "services/PurchaseController.h"

namespace {

using namespace menutest;

// Binary mode keeps line ends as written. A file that cannot be opened gives an empty string, so a
// check that some text is absent means something only once the file is known to be there.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The menu with its opening chain over, on one screen shape.
class MenuViews : public ::testing::TestWithParam<ScreenShape> {
protected:
    MenuViews() : run(GetParam()) {}
    void SetUp() override {
        ASSERT_TRUE(run.ToMenu());
        ASSERT_TRUE(run.WaitForInput());
    }

    // Returns null when the active popup is of another kind or there is none; the 0.3 s give it
    // time to open.
    S::MenuSettingsPopup* OpenSettings() {
        run.Pager().OnSettingsButtonClicked();
        run.Run(0.3);
        return dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
    }
    void ClosePopup() {
        run.Registry().PopupController->CloseActivePopup(true, {});
        run.Run(0.1);
    }

    MenuRun run;
};

TEST_P(MenuViews, SettingsPopupIsShorterWithoutAdsToRemove) {
    S::MenuSettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    // The same size is expected on all three screen shapes, so these are layout units, not pixels.
    // Without the row for removing ads the border loses 1076 - 916 = 160 of them.
    EXPECT_EQ(popup->_popupBorder->SizeDelta(), (engine::Vector2{1000, 1076}));
    EXPECT_TRUE(popup->_removeAdsButton->GetGameObject().ActiveSelf());
    run.Save("menu-settings-popup");
    ClosePopup();

    // Set while the popup is closed, so it is the next opening that has to take the flag into
    // account; a popup that is already open has its own test.
    run.Registry().UserController->SetIsAdsRemoved(true);
    popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_popupBorder->SizeDelta(), (engine::Vector2{1000, 916}));
    EXPECT_FALSE(popup->_removeAdsButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->_removeAdsSeparator->ActiveSelf());
    run.Save("menu-settings-popup-ads-removed");
}

TEST_P(MenuViews, EachUtilityViewOverTheMenu) {
    S::PopupController& popups = *run.Registry().PopupController;
    S::PageController& pages = *run.Registry().PageController;

    popups.ShowChangeNicknamePopup(std::make_shared<S::ChangeNicknamePopupArgs>());
    run.Run(0.3);
    ASSERT_NE(dynamic_cast<S::ChangeNicknamePopup*>(popups.GetCurrentActivePopup()), nullptr);
    run.Save("change-nickname-popup");
    // Closed before the next view is asked for: popups go through a queue, and the cast that
    // follows needs the new one to be the active one.
    ClosePopup();

    auto remove = std::make_shared<S::PopupArgs>();
    remove->PopupPrefab = S::DeleteAccountPopupTemplate();
    popups.AddPopupToQueue(remove);
    run.Run(0.3);
    ASSERT_NE(dynamic_cast<S::DeleteAccountPopup*>(popups.GetCurrentActivePopup()), nullptr);
    run.Save("delete-account-popup");
    ClosePopup();

    pages.ShowAdBreakPage(std::make_shared<S::PageArgs::AdBreakPageArgs>());
    run.Run(0.1);
    ASSERT_NE(dynamic_cast<S::AdBreakPage*>(pages.GetCurrentActivePage()), nullptr);
    run.Save("ad-break-page");
    pages.CloseActivePage(true, {});
    run.Run(0.1);

    pages.ShowPowerUpUnlockedPage(std::make_shared<S::PageArgs::PowerUpUnlockedPageArgs>(
        engine::Sprite::Icon("Hammer", engine::IconShape::Triangle), "Hammer", S::PowerUpTypes::Type1));
    run.Run(0.3);
    ASSERT_NE(dynamic_cast<S::PowerUpUnlockedPage*>(pages.GetCurrentActivePage()), nullptr);
    run.Save("power-up-unlocked-page");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuViews,
                         ::testing::Values(testing_support::kPhone, testing_support::kUltraWide,
                                           testing_support::kTablet),
                         [](const auto& info) {
                             // Turns the shape's name into a legal test name, as GoogleTest
                             // rejects spaces and punctuation there.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Starts each test with the settings popup open on the default screen; a test that rebuilds the
// menu has to fetch `popup` again.
class MenuSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.ToMenu());
        ASSERT_TRUE(run.WaitForInput());
        run.Pager().OnSettingsButtonClicked();
        run.Run(0.3);
        popup = dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
        ASSERT_NE(popup, nullptr);
    }
    MenuRun run;
    S::MenuSettingsPopup* popup = nullptr;
};

TEST_F(MenuSettings, SoundAndVibrationToggleAndOnlyTurningVibrationOnBuzzes) {
    S::SettingsController& settings = *run.Registry().SettingsController;
    S::UserController& user = *run.Registry().UserController;
    engine::Haptics& haptics = run.stage.GetHaptics();
    ASSERT_FALSE(settings.IsAudioMuted());
    ASSERT_TRUE(user.GetIsVibrationActive());

    popup->OnSoundButtonClicked();
    EXPECT_TRUE(settings.IsAudioMuted());
    EXPECT_FALSE(popup->IsSoundOn());
    popup->OnSoundButtonClicked();
    EXPECT_FALSE(settings.IsAudioMuted());

    // Empties the record so that only buzzes from the vibration clicks are counted.
    haptics.ClearRecord();
    popup->OnVibrationButtonClicked();
    EXPECT_FALSE(user.GetIsVibrationActive());
    EXPECT_FALSE(popup->IsVibrationOn());
    EXPECT_TRUE(haptics.Played().empty());
    popup->OnVibrationButtonClicked();
    EXPECT_TRUE(user.GetIsVibrationActive());
    EXPECT_EQ(haptics.Played().size(), 1u);
}

TEST_F(MenuSettings, RestoreClosesThePopupWhateverTheStoreAnswers) {
    popup->OnRestorePurchasesButtonClicked();
    // The support button is locked as soon as the restore starts, before any answer, and the popup
    // then has to close by itself within 5 s.
    EXPECT_FALSE(popup->_supportButton->IsInteractable());
    ASSERT_TRUE(run.RunUntil([&] { return !run.Registry().PopupController->IsPopupActive(); }, 5.0));
}

// Ads removed while the popup is up: it shortens at once, and the menu behind it drops its remove-ads
// button.
TEST_F(MenuSettings, RemovingAdsShortensThePopupAndRelaysTheMenu) {
    // Without the weekly bar, whose rows are the same either way.
    run.PlugIns().WeeklyChallenge = {};
    // The changed plug-in takes effect through a rebuild of the menu. The popup that SetUp opened
    // dates from before it, so one is opened and looked up anew.
    ASSERT_TRUE(run.RebuildMenu());
    ASSERT_TRUE(run.WaitForInput());
    run.Pager().OnSettingsButtonClicked();
    run.Run(0.3);
    popup = dynamic_cast<S::MenuSettingsPopup*>(run.Registry().PopupController->GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    ASSERT_FLOAT_EQ(run.Menu()->_playButton->AnchoredPosition().y, -460.9f);

    // The flag goes in before the event, so whoever handles the event finds it set. No tick
    // follows, so popup and menu must both be updated within Invoke; the play button moves 54.1
    // units, from -460.9 to -515.0.
    run.Registry().UserController->SetIsAdsRemoved(true);
    run.Registry().PurchaseController->OnPurchaseItemSucceed.Invoke(S::ProductTypes::RemoveAds, "", "", "",
                                                                    "", 0.0, 0.0f, false);
    EXPECT_EQ(popup->_popupBorder->SizeDelta(), (engine::Vector2{1000, 916}));
    EXPECT_FALSE(run.Menu()->_removeAdsButton->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(run.Menu()->_playButton->AnchoredPosition().y, -515.0f);
}

// The support mail carries the support log's attachment and names the game; neither the mail nor its
// attachment holds the account's password or token.
TEST_F(MenuSettings, SupportMailCarriesTheLogButNoSecret) {
    S::UserController& user = *run.Registry().UserController;
    const std::string password = user.GetUserPassword();
    const std::string token = run.Registry().FirebaseController->Token();
    popup->OnSupportButtonClicked();

    const std::filesystem::path outbox = run.folder.Path() / "outbox";
    ASSERT_TRUE(std::filesystem::exists(outbox));
    std::filesystem::path mailFolder;
    // Keeps the last entry found; an empty path after the loop means that no mail was written.
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
        mailFolder = entry.path();
    }
    ASSERT_FALSE(mailFolder.empty());
    const std::string mail = ReadFile(mailFolder / "mail.txt");
    EXPECT_NE(mail.find("Subject: Calvix Support"), std::string::npos) << mail;
    EXPECT_NE(mail.find("____________\n#calvix#p6fp5"), std::string::npos) << mail;
    const std::filesystem::path attachment = mailFolder / "support64.log";
    ASSERT_TRUE(std::filesystem::exists(attachment));
    // The attachment is Base64 text, so a search for the password in the raw file would miss it;
    // the log has to be decoded first.
    const auto decoded = platform::Base64Decode(ReadFile(attachment));
    ASSERT_TRUE(decoded);
    const std::string log(decoded.Value().begin(), decoded.Value().end());
    EXPECT_NE(log.find("Current Game Screen -> Main Menu"), std::string::npos);
    for (const std::string& secret : {password, token}) {
        // Searching for an empty string succeeds at position 0, so an unset password or token
        // would fail the checks below.
        if (!secret.empty()) {
            EXPECT_EQ(mail.find(secret), std::string::npos);
            EXPECT_EQ(log.find(secret), std::string::npos);
        }
    }
}

// The banned-account warning's support button sends the same kind of mail.
TEST(BannedAccountWarning, SupportButtonComposesTheSupportMail) {
    MenuRun run;
    ASSERT_TRUE(run.ToMenu());
    run.Registry().WarningController->ShowBannedAccountWarning(
        std::make_shared<S::BannedAccountWarningArgs>());
    run.Run(0.3);
    auto* warning =
        dynamic_cast<S::BannedAccountWarning*>(run.Registry().WarningController->GetCurrentActiveWarning());
    ASSERT_NE(warning, nullptr);
    warning->OnSupportButtonClicked();
    const std::filesystem::path outbox = run.folder.Path() / "outbox";
    ASSERT_TRUE(std::filesystem::exists(outbox));
    int mails = 0;
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
        // With an empty folder the loop checks nothing, so the count is needed to prove that
        // exactly one mail was composed.
        ++mails;
        EXPECT_NE(ReadFile(entry.path() / "mail.txt").find("Subject: Banned account"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(entry.path() / "support64.log"));
    }
    EXPECT_EQ(mails, 1);
}

TEST(PowerUpUnlockedPage, NextClosesThePageAndRunsTheCloseActionOnce) {
    MenuRun run;
    ASSERT_TRUE(run.ToMenu());
    int closed = 0;
    struct Case {
        S::PowerUpTypes type;
        engine::Vector2 imagePosition;
    };
    // Types 1 and 3 have an image offset of their own; 9, made by a cast, gets the zero offset.
    for (const Case& c : {Case{S::PowerUpTypes::Type1, {0, -54}}, Case{S::PowerUpTypes::Type3, {5, 2}},
                          Case{static_cast<S::PowerUpTypes>(9), {0, 0}}}) {
        closed = 0;
        S::PageController& pages = *run.Registry().PageController;
        pages.ShowPowerUpUnlockedPage(std::make_shared<S::PageArgs::PowerUpUnlockedPageArgs>(
            engine::Sprite::Icon("PowerUp", engine::IconShape::Star), "Magnet", c.type, [&] { ++closed; }));
        run.Run(0.3);
        auto* page = dynamic_cast<S::PowerUpUnlockedPage*>(pages.GetCurrentActivePage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_nameText->Text(), "Magnet!");
        EXPECT_EQ(page->_powerUpImage->GetRectTransform().AnchoredPosition(), c.imagePosition);
        EXPECT_TRUE(page->IsGlowing());
        page->OnNextButtonClicked();
        // The action has run by the time the click returns; the same count 0.3 s later shows that
        // the end of the closing does not run it again.
        EXPECT_EQ(closed, 1);
        run.Run(0.3);
        EXPECT_FALSE(pages.IsPageActive());
        EXPECT_EQ(closed, 1);
    }
}

TEST(ClockWithAnimation, SweepsOnceWithinASecondOfComingToLife) {
    MenuRun run;
    ASSERT_TRUE(run.ToMenu());
    S::ClockWithAnimationUI& clock = S::BuildClockWithAnimation(run.Menu()->GetGameObject(), {120, 120});
    EXPECT_EQ(clock.PlayCount(), 0);
    double waited = 0;
    // The moment of the sweep is not fixed, so the loop steps frames until it comes; the 2 s cap
    // ends the wait if it does not.
    while (clock.PlayCount() == 0 && waited < 2.0) {
        run.Tick();
        waited += kFrame;
    }
    EXPECT_EQ(clock.PlayCount(), 1);
    EXPECT_LE(waited, 1.0);
    // Two more seconds with the count still at 1 show that the sweep does not repeat in that time.
    run.Run(2.0);
    EXPECT_EQ(clock.PlayCount(), 1);
}

} // namespace
