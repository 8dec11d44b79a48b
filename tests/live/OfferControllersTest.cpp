/*
 * Drives the welcome offer, the special offers and the crystal reward's arithmetic at exact
 * boundary values. The offer tests set the clock relative to the first start, call a controller,
 * then read the outcome from the user's timestamps, the stored record, the events or the popups.
 * The crystal tests need no fixture, because they pass plain numbers to static functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "live/CrystalReward.h"

using namespace Assets::Scripts;
using namespace economytest;

namespace {

class OfferControllersTest : public EconomyTest {
protected:
    // The fixture's first start happened at ledgertest::kNow, in UTC.
    int64_t firstStart = ledgertest::kNow;
    // Takes an offset from the first start, not from the previous call: At(600) followed by
    // At(700) moves the clock on by 100 seconds.
    void At(int64_t secondsAfterFirstStart) {
        // The offer runs on device UTC: the zone changes nothing.
        SetClock(firstStart + secondsAfterFirstStart, 9);
    }
    // Gives the next automatic popup time and the finish time as seconds after the first start,
    // then the shown flag, so one comparison covers the whole schedule. A timestamp still at 0
    // comes out as -firstStart.
    std::vector<std::string> Timeline() const {
        return {std::to_string(user->GetShowWelcomeOfferPopupNextTimestamp() - firstStart),
                std::to_string(user->GetWelcomeOfferFinishTimestamp() - firstStart),
                user->GetIsFirstWelcomeOfferShown() ? "shown" : "not shown"};
    }
};

TEST_F(OfferControllersTest, TheWelcomeOfferComesTenMinutesAfterTheFirstStartThenEveryHalfHour) {
    // The finish time is still 0 here: the window gets its end from the first showing, not from
    // the first start.
    EXPECT_EQ(Timeline(), (std::vector<std::string>{"600", std::to_string(-firstStart), "not shown"}));
    EXPECT_FALSE(welcome->ShouldShowMenuWelcomeOfferUI());

    At(599);
    EXPECT_FALSE(welcome->ShouldShowWelcomeOfferPopupAutomatic());
    At(600);
    ASSERT_TRUE(welcome->ShouldShowWelcomeOfferPopupAutomatic());
    int completed = 0;
    welcome->ShowWelcomeOfferPopup({}, [&] { ++completed; });
    // Both times count from the showing at 600: the next popup is due 1800 seconds later, at 2400,
    // and the window ends 172800 seconds, or 48 hours, later.
    EXPECT_EQ(Timeline(), (std::vector<std::string>{"2400", std::to_string(600 + 172800), "shown"}));
    EXPECT_TRUE(welcome->ShouldShowMenuWelcomeOfferUI());
    EXPECT_TRUE(welcome->ShouldShowShopPageWelcomeOfferItem());

    // A button opening before the next automatic time leaves the schedule alone.
    popups->CloseActivePopup(true, {});
    At(700);
    welcome->ShowWelcomeOfferPopup({}, {});
    EXPECT_EQ(Timeline(), (std::vector<std::string>{"2400", std::to_string(600 + 172800), "shown"}));
    runtime.Tick(1.0 / 60.0);
    // Two popups were opened, but the callback was passed to the first one alone, so the count
    // stays at 1.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(OfferPopup::opened.size(), 2u);

    // One after it moves it half an hour on.
    popups->CloseActivePopup(true, {});
    At(2500);
    welcome->ShowWelcomeOfferPopup({}, {});
    // The half hour runs from the showing at 2500, which gives 4300. Counting from the missed time
    // of 2400 would give 4200.
    EXPECT_EQ(Timeline()[0], std::to_string(2500 + 1800));
}

TEST_F(OfferControllersTest, TheWelcomeOfferClosesForGoodWhenBoughtOrWhenAdsWereRemoved) {
    // At 900 the first automatic time has passed, and the shown flag is set by hand below, so the
    // refusals that follow come from the removed ads and not from the schedule.
    At(900);
    user->SetIsFirstWelcomeOfferShown(true);
    user->SetIsAdsRemoved(true);
    EXPECT_FALSE(welcome->ShouldShowWelcomeOfferPopupAutomatic());
    EXPECT_FALSE(welcome->ShouldShowMenuWelcomeOfferUI());

    // Clearing the flag makes the offer available again, so that the later refusals can be put
    // down to the purchase.
    user->SetIsAdsRemoved(false);
    int purchased = 0;
    auto bought = welcome->OnWelcomeOfferPurchased.Subscribe([&] { ++purchased; });
    welcome->OnPurchaseItemSucceed(ProductTypes::PiggyBank);
    EXPECT_TRUE(welcome->IsWelcomeOfferAvailable());
    welcome->OnPurchaseItemSucceed(ProductTypes::WelcomeOffer);
    EXPECT_EQ(purchased, 1);
    EXPECT_TRUE(Stored().IsWelcomeOfferPurchased);
    EXPECT_FALSE(welcome->ShouldShowWelcomeOfferPopupAutomatic());
    EXPECT_FALSE(welcome->ShouldShowMenuWelcomeOfferUI());
}

TEST_F(OfferControllersTest, TheWindowFinishesOncePerExpiry) {
    At(600);
    welcome->ShowWelcomeOfferPopup({}, {});
    int finished = 0;
    auto finish = welcome->OnWelcomeOfferFinish.Subscribe([&] { ++finished; });
    // The last second inside the window is 172799; the end itself, at 172800, already counts as
    // finished.
    At(600 + 172799);
    EXPECT_FALSE(welcome->IsWelcomeOfferFinished());
    At(600 + 172800);
    EXPECT_TRUE(welcome->IsWelcomeOfferFinished());
    // Asked twice on purpose: the repeat must still answer true without raising the finish event
    // again.
    EXPECT_TRUE(welcome->IsWelcomeOfferFinished());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(welcome->IsWelcomeOfferAvailable()) << "the window's end has no visible effect";
}

TEST_F(OfferControllersTest, NoSpecialOfferIsEverAvailable) {
    for (int day = 0; day < 400; day += 50) {
        // The product is computed in int, which is enough here: the last sample is day 350, or
        // 30240000 seconds.
        SetClock(firstStart + day * 86400, 0);
        EXPECT_FALSE(special->IsSpecialOfferAvailable());
        EXPECT_FALSE(special->ShouldShowSpecialOfferPopupAutomatic());
    }
    special->ShowSpecialOfferPopup(SpecialOfferTypes::Christmas);
    special->OnPurchaseItemSucceed(ProductTypes::WelcomeOffer);
    // A frame passes first, so that a popup queued by the direct call above would have had its
    // chance to open.
    runtime.Tick(1.0 / 60.0);
    EXPECT_FALSE(popups->IsPopupActive());
    EXPECT_EQ(special->AllSpecialOfferTypes(),
              (std::vector<SpecialOfferTypes>{SpecialOfferTypes::Christmas, SpecialOfferTypes::ValentinesDay,
                                              SpecialOfferTypes::Halloween, SpecialOfferTypes::Easter}));
}

TEST(CrystalRewardTest, TheIndicatorZonePicksTheMultiplier) {
    struct Case {
        float x;
        float multiplier;
    };
    for (const Case c :
         {Case{1240, 1.4f}, Case{975, 1.4f}, Case{974, 1.6f}, Case{654, 1.8f}, Case{0, 2.0f},
          Case{-243, 1.8f}, Case{-656, 1.6f}, Case{-980, 1.4f}, Case{-1000, 1.4f}, Case{1000, 1.4f}}) {
        // Floats are compared exactly. 975 and 974 pin the edge between 1.4 and 1.6 to one unit,
        // and positions further out, such as 1240 or -1000, stay at 1.4.
        EXPECT_EQ(CrystalReward::MultiplierAt(c.x), c.multiplier) << c.x;
    }
    EXPECT_EQ(CrystalReward::MultiplierText(2.0f), "2.0");
    EXPECT_EQ(CrystalReward::MultiplierText(1.6f), "1.6");
}

TEST(CrystalRewardTest, MultipliedCountsRoundUpInSinglePrecision) {
    struct Case {
        float multiplier;
        int crystals;
        int multiplied;
    };
    // 1.6f is a little above 1.6: in double, 5 and 10 crystals would round up to 9 and 17.
    for (const Case c : {Case{1.4f, 3, 5}, Case{1.4f, 10, 14}, Case{1.6f, 5, 8}, Case{1.6f, 10, 16},
                         Case{1.8f, 3, 6}, Case{1.6f, 7, 12}, Case{2.0f, 0, 0}}) {
        // Fractions go up: 1.4 x 3 is 4.2 and gives 5, 1.6 x 7 is 11.2 and gives 12. Whole
        // products such as 1.6 x 5 must stay at 8, and zero crystals stay zero.
        EXPECT_EQ(CrystalReward::MultipliedCount(c.multiplier, c.crystals), c.multiplied)
            << c.multiplier << " x " << c.crystals;
    }
}

} // namespace
