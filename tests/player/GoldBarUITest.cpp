/*
 * Drives the gold bar widget frame by frame and checks that its number, its flying coins and its
 * completion callback stay in step with the player's ledger. A credit freezes the bar, raises the
 * balance and then starts a flight whose landing coins move the label up to that balance. The
 * tests follow this path to its normal end and cut it short by hiding, disabling, restarting or
 * changing the scene. In each of these the callback must arrive exactly once, so most tests keep
 * running after the end to catch a second call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayerWidgetStage.h"
#include "engine/Runtime.h"
#include "player/LedgerGoldBarUI.h"

namespace {

using namespace Assets::Scripts;
using widgettest::PlayerWidgetStage;

class GoldBarTest : public ::testing::Test {
protected:
    GoldBarTest() {
        // The balance is set before the bar is built, and one frame runs afterwards, so tests
        // start from a label of 100.
        view.user->SetGold(100);
        bar = &BuildGoldBar<GoldBarUI>(view.Area());
        view.Tick();
    }

    // A credit as the callers make it: freeze, earn through the ledger, then fly the coins.
    void Credit(int gold, std::function<void()> done) {
        // Freezing comes first: an unfrozen bar follows the ledger, so EarnGold would show the new
        // balance before any coin had landed.
        bar->SetGoldBarFreezeStatus(true);
        view.user->EarnGold(gold);
        bar->CollectGold(gold, true, {0, 0}, std::move(done));
    }

    std::string Shown() const { return std::to_string(bar->ShownGold()); }

    PlayerWidgetStage view;
    BaseGoldBarUI* bar = nullptr;
};

// The number counts up by floor(share) per landing coin and ends on the balance, also with game time
// stopped (the coins fly on real time).
TEST_F(GoldBarTest, CoinsCountTheNumberUpAndEndOnTheBalance) {
    struct Case {
        int gold;
        std::vector<int> steps; // the number after each landing
    };
    // There is one coin per gold up to five coins, and the last one brings the remainder. For 12
    // gold the share is 12 / 5 = 2, giving 102, 104, 106 and 108, and the fifth coin adds the
    // remaining 4 to reach 112. For 3 gold, three coins add 1 each.
    const Case cases[] = {
        {3, {101, 102, 103}},
        {7, {101, 102, 103, 104, 107}},
        {12, {102, 104, 106, 108, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // The previous case left a higher balance and label, so both go back to 100 before the
        // steps are recorded.
        view.user->SetGold(100);
        bar->UpdateGoldText();
        view.runtime.GetTime().SetTimeScale(0.0f);
        int calls = 0;
        Credit(c.gold, [&] { ++calls; });
        EXPECT_EQ(bar->ShownGold(), 100) << "the frozen bar keeps its number until the coins land";
        std::vector<int> seen;
        int maxInFlight = 0;
        // The frame limit makes a flight that never calls back fail the test instead of hanging
        // it.
        for (int frame = 0; frame < 180 && calls == 0; ++frame) {
            view.Tick();
            maxInFlight = std::max(maxInFlight, static_cast<int>(bar->CoinsInFlight()));
            // Only changes are recorded, against 100 at first and then against the last number
            // seen. Two coins landing in the same frame would merge into one step and fail the
            // comparison.
            if (seen.empty() ? bar->ShownGold() != 100 : bar->ShownGold() != seen.back()) {
                seen.push_back(bar->ShownGold());
            }
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, c.steps);
        // The peak equals the number of coins, so all of them must be in the air together at some
        // frame.
        EXPECT_EQ(maxInFlight, static_cast<int>(c.steps.size()));
        EXPECT_FALSE(bar->IsGoldBarFreezed());
        view.Run(1.5);
        EXPECT_EQ(calls, 1);
        view.runtime.GetTime().SetTimeScale(1.0f);
    }
    // Every flight took its coins from the pool: no more than five were ever made.
    EXPECT_EQ(bar->CoinPool().SpawnedCount() + bar->CoinPool().ParkedCount(), 5u);
}

TEST_F(GoldBarTest, NothingToCollectCallsBackAtOnceAndShowsNothing) {
    // Each entry starts a collection that has nothing to fly: a zero amount, a negative one, and
    // two uses of the overload that takes no amount.
    const std::function<void(std::function<void()>)> starts[] = {
        [&](std::function<void()> done) {
            bar->CollectGold(0, true, {0, 0}, done);
        },
        [&](std::function<void()> done) {
            bar->CollectGold(-5, true, {0, 0}, done);
        },
        // The balance form, with the label already at (or above) the balance.
        [&](std::function<void()> done) {
            bar->CollectGold(true, {0, 0}, done);
        },
        [&](std::function<void()> done) {
            // The label is put at 150 while the balance is 100, so the label is already past the
            // number it would count to.
            bar->SetGoldText(150);
            bar->CollectGold(true, {0, 0}, done);
        },
    };
    for (const auto& start : starts) {
        // Freezing before each start gives the later check its meaning: the start itself has to
        // lift the freeze.
        bar->SetGoldBarFreezeStatus(true);
        int calls = 0;
        start([&] { ++calls; });
        // No frame has run yet, so the callback must have come from inside the call.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(bar->IsGoldBarFreezed());
        view.Run(0.2);
        EXPECT_EQ(bar->CoinsInFlight(), 0u);
        EXPECT_FALSE(bar->_goldCollectAmountText->GetGameObject().ActiveSelf());
    }
}

TEST_F(GoldBarTest, FrozenBarIgnoresTheLedgerUntilEnabledAgain) {
    bar->SetGoldBarFreezeStatus(true);
    view.user->EarnGold(40);
    // The ledger is already at 140 here, but the frozen label still shows the old 100.
    EXPECT_EQ(Shown(), "100");
    auto& canvas = bar->GetGameObject();
    canvas.SetActive(false);
    canvas.SetActive(true);
    EXPECT_EQ(Shown(), "140") << "enabling rewrites the label, frozen or not";
    EXPECT_TRUE(bar->IsGoldBarFreezed());

    bar->SetGoldBarFreezeStatus(false);
    // Once unfrozen, the label follows the ledger again: 140 - 30 = 110.
    view.user->ConsumeGold(30);
    EXPECT_EQ(Shown(), "110");
}

// However a flight ends early, its caller hears back once, the number ends on the balance and the bar
// is unfrozen.
TEST_F(GoldBarTest, FlightCutShortCallsBackExactlyOnce) {
    struct Case {
        const char* how;
        double after; // seconds of flight before the cut
        std::function<void(BaseGoldBarUI&)> cut;
    };
    // Counted apart from the first flight's callback, since the last case starts a second flight
    // with a callback of its own.
    int laterCalls = 0;
    const Case cases[] = {
        {"hidden before the first coin", 0.0, [](BaseGoldBarUI& b) { b.HideGoldBarUI(); }},
        {"hidden mid-flight", 0.1, [](BaseGoldBarUI& b) { b.HideGoldBarUI(); }},
        {"status off mid-flight", 0.1, [](BaseGoldBarUI& b) { b.SetGoldBarUIStatus(false); }},
        {"disabled mid-flight", 0.1, [](BaseGoldBarUI& b) { b.GetGameObject().SetActive(false); }},
        {"completed at once", 0.1, [](BaseGoldBarUI& b) { b.CompleteCollectGoldAnimationsImmediately(); }},
        {"a new flight", 0.1,
         [&](BaseGoldBarUI& b) {
             b.CollectGold(2, false, {0, 0}, [&] { ++laterCalls; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The case before may have left the bar hidden or its object inactive, so both are
        // restored before the next credit.
        bar->ShowGoldBarUI(true);
        bar->GetGameObject().SetActive(true);
        view.Tick();
        int calls = 0;
        Credit(12, [&] { ++calls; });
        view.Run(c.after);
        // The ledger is not reset between cases, so the balance is 112 in the first and 12 more in
        // each later one. It is read before the cut to give a fixed number to compare with.
        const int balance = view.user->GetGold();
        c.cut(*bar);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(bar->ShownGold(), balance);
        // This also holds when a new flight made the cut, because its own coins have not left yet
        // when CollectGold returns.
        EXPECT_EQ(bar->CoinsInFlight(), 0u);
        view.Run(2.0);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(laterCalls, 1) << "the flight that cut the first one short completes by itself";
}

// Builds its own stage instead of using the fixture, because the bar has to belong to a scene that
// can be replaced.
TEST(GoldBarScene, SceneChangeUnderAFlightCallsBackOnce) {
    PlayerWidgetStage view;
    int calls = 0;
    view.runtime.Scenes().Register("Other", [](engine::Runtime&) {});
    view.runtime.Scenes().Register("WithBar", [&](engine::Runtime&) {
        auto screen = Ui::MakeScreenCanvas("Canvas", 0);
        BuildGoldBar<GameplayGoldBarUI>(screen.safeArea->GetGameObject());
    });
    view.runtime.Scenes().LoadScene("WithBar");
    view.Tick();
    auto* bar = view.runtime.FindObjectOfType<GameplayGoldBarUI>();
    ASSERT_NE(bar, nullptr);
    bar->SetGoldBarFreezeStatus(true);
    view.user->EarnGold(9);
    bar->CollectGold(9, true, {0, 0}, [&] { ++calls; });
    view.Run(0.15);
    // Guards the premise: without coins in the air the scene change would not interrupt anything.
    ASSERT_GT(bar->CoinsInFlight(), 0u);
    view.runtime.Scenes().LoadScene("Other");
    // From here on only the counter is looked at. The bar belonged to the replaced scene, so its
    // pointer must not be used again.
    view.Run(1.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(GoldBarTest, CoinsAndTheRisingAmountStartAtTheGivenPoint) {
    engine::Transform& container = bar->_goldCollectItemContainer->GetTransform();
    const engine::Label& rising = *bar->_goldCollectAmountText;
    // The callback is left empty, which a flight accepts.
    Credit(4, {});
    view.Run(0.05);
    EXPECT_EQ(rising.Text(), "+4");
    EXPECT_NEAR(rising.GetTransform().LocalPosition().x, 0.0f, 1e-3) << "(0, 0) is the container's origin";

    // A world point is taken into the container's space.
    const engine::Vector3 world = container.TransformPoint({-120.0f, 300.0f, 0.0f});
    bar->CollectGold(3, true, {world.x, world.y}, {});
    view.Run(0.05);
    EXPECT_NEAR(rising.GetTransform().LocalPosition().x, -120.0f, 0.01f);
    // The label rises from y = 300, so only a lower bound is checked.
    EXPECT_GT(rising.GetTransform().LocalPosition().y, 299.0f);
    EXPECT_EQ(rising.Text(), "+3");
    view.Run(1.6);
    EXPECT_FALSE(rising.GetGameObject().ActiveSelf()) << "the amount fades and goes";
}

TEST_F(GoldBarTest, StatusOnHidesTheAddPartAndKeepsTheFreeze) {
    int clicks = 0;
    bar->OnAddButtonClicked.Add([&] { ++clicks; });
    bar->_addButton->OnClick.Invoke();
    EXPECT_EQ(clicks, 1);

    bar->SetGoldBarFreezeStatus(true);
    bar->SetGoldBarUIStatus(true);
    EXPECT_TRUE(bar->IsGoldBarFreezed());
    EXPECT_FALSE(bar->_goldAddParentRectTransform->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bar->_addButton->IsInteractable());
    // The label's layout depends on the add part: its width is checked while that part is hidden,
    // and its x position after it is shown again.
    EXPECT_EQ(bar->_goldAmountTextRectTransform->SizeDelta().x, 268.0f);
    bar->SetAddParentStatus(true);
    EXPECT_EQ(bar->_goldAmountTextRectTransform->AnchoredPosition().x, 48.0f);
}

TEST_F(GoldBarTest, PictureMidFlight) {
    bar->SetGoldBarFreezeStatus(true);
    view.user->EarnGold(250);
    const engine::Vector3 from =
        bar->_goldCollectItemContainer->GetTransform().TransformPoint({120.0f, -380.0f, 0.0f});
    bar->CollectGold(250, true, {from.x, from.y}, {});
    view.Run(0.95);
    // Pins the moment of the picture: if the timing changed so that a coin had landed by 0.95 s,
    // this would fail instead of saving an emptier image unnoticed.
    EXPECT_EQ(bar->CoinsInFlight(), 5u);
    view.Save(view.Draw(), "gold-bar-mid-flight");
}

} // namespace
