#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/tween/TweenManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/ViewLayout.h"
#include "menu/MainMenuPage.h"
#include "player/LedgerGoldBarUI.h"
#include "player/UserController.h"
#include "services/PurchaseController.h"

namespace {

using namespace menutest;

// What the features were asked, with the game time and whether the menu's input was still held.
struct Journal {
    struct Entry {
        std::string what;
        double at;
        bool inputReleased;
    };
    std::vector<Entry> entries;
    MenuRun* run = nullptr;

    void Add(const std::string& what) {
        S::MenuUI* pager = run->runtime.FindObjectOfType<S::MenuUI>();
        entries.push_back(
            {what, run->runtime.GetTime().TimeSinceStartup(), pager != nullptr && pager->IsDragActive()});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& e : entries) {
            names.push_back(e.what);
        }
        return names;
    }
    double At(const std::string& what) const {
        for (const Entry& e : entries) {
            if (e.what == what) {
                return e.at;
            }
        }
        return -1;
    }
};

// A step that takes `seconds` of game time, or none at all for 0.
engine::Sequence Takes(MenuRun& run, double seconds) {
    if (seconds <= 0) {
        return {};
    }
    return run.runtime.Tweens().CreateSequence().AppendInterval(seconds);
}

// Runs `then` after `seconds` of game time.
void After(MenuRun& run, double seconds, S::Action then) {
    run.runtime.Tweens().CreateSequence().AppendInterval(seconds).AppendCallback(std::move(then));
}

engine::GameObject& FakeBar(const S::MenuSceneContext& context, const char* name) {
    return S::Ui::Node(context.parent, name, S::Ui::Place::Center({200, 200}));
}

struct Objective {
    int collected;
    int required;
};

class FakeWeekly : public S::MenuWeeklyChallengeFeature {
public:
    FakeWeekly(const S::MenuSceneContext& context, Journal& journal, MenuRun& run,
               std::vector<Objective> objectives, double stepSeconds, bool infoPopupDue)
        : _journal(journal), _run(run), _objectives(std::move(objectives)), _step(stepSeconds),
          _infoDue(infoPopupDue) {
        BarObject = &FakeBar(context, "WeeklyBar");
    }
    void ResetWeeklyChallengeDataIfNecessary() override {}
    bool ShouldShowWeeklyChallengeBarUI() override { return !AreWeeklyChallengeObjectivesCompleted(); }
    int GetWeeklyChallengeCurrentObjectiveCollectAmount() override { return Current().collected; }
    int GetWeeklyChallengeCurrentObjectiveRequiredCollectAmount() override { return Current().required; }
    int GetWeeklyChallengeNextObjectiveRequiredCollectAmount() override {
        return _index + 1 < _objectives.size() ? _objectives[_index + 1].required : 0;
    }
    bool IsWeeklyChallengeCurrentObjectiveCollected() override {
        return _index < _objectives.size() && Current().collected >= Current().required;
    }
    bool AreWeeklyChallengeObjectivesCompleted() override { return _index >= _objectives.size(); }
    bool ShouldShowWeeklyChallengeRewardPage() override {
        return _pageDue && IsWeeklyChallengeCurrentObjectiveCollected();
    }
    void ShowWeeklyChallengeRewardPage(S::Action onClose) override {
        _journal.Add("weekly reward page");
        After(_run, 1.0, [this, onClose] {
            ++_index; // the claim moves the objective on
            _journal.Add("weekly reward page closed");
            onClose();
        });
    }
    bool ShouldShowWeeklyChallengeInfoPopupAutomatic() override { return _infoDue; }
    void ShowWeeklyChallengeInfoPopupAutomatic(S::Action onClose) override {
        _infoDue = false;
        _journal.Add("weekly info popup");
        After(_run, 0.5, onClose);
    }
    void SetProgressBarText(int current, int required) override {
        _journal.Add("text " + std::to_string(current) + "/" + std::to_string(required));
    }
    void SetProgressBarFillAmount(int, int) override {}
    engine::Sequence StartCollectObjectiveItemSequence(int amount) override {
        _journal.Add("flight +" + std::to_string(amount));
        return Takes(_run, _step);
    }
    engine::Sequence StartFillProgressBarSequence(int start, int current, int required) override {
        _journal.Add("fill " + std::to_string(start) + ">" + std::to_string(current) + "/" +
                     std::to_string(required));
        return Takes(_run, _step);
    }
    engine::Sequence StartMoveRewardToClaimPageSequence() override {
        _journal.Add("claim");
        return Takes(_run, _step);
    }
    void DespawnRewardUI() override {}
    void UpdateRewardUI() override {}
    engine::Sequence StartMoveNewRewardToBarSequence() override {
        _journal.Add("new reward");
        return Takes(_run, _step);
    }

    bool _pageDue = true;

private:
    Objective& Current() {
        static Objective none{0, 0};
        return _index < _objectives.size() ? _objectives[_index] : none;
    }
    Journal& _journal;
    MenuRun& _run;
    std::vector<Objective> _objectives;
    std::size_t _index = 0;
    double _step;
    bool _infoDue;
};

class FakeStarChest : public S::MenuStarChestFeature {
public:
    FakeStarChest(const S::MenuSceneContext& context, Journal& journal, MenuRun& run, int chests)
        : _journal(journal), _run(run), _chests(chests) {
        BarObject = &FakeBar(context, "StarChestBar");
    }
    void ResetStarChestQuestIfNecessary() override {}
    bool ShouldShowStarChestQuestBarUI() override { return true; }
    engine::Sequence PlayStarAnimations() override {
        _journal.Add("stars");
        return Takes(_run, 0.5);
    }
    bool IsStarChestQuestFinished() override { return _chests > 0; }
    bool ShouldShowStarChestQuestRewardPage() override { return _chests > 0; }
    int GetStarChestQuestFillAmount() override { return _chests; }
    void ShowStarChestQuestRewardPage(S::Action onClose) override {
        const int page = ++_queued;
        _journal.Add("chest page " + std::to_string(page));
        // The pages close one after another, half a second each.
        After(_run, 0.5 * page, [this, page, onClose] {
            _journal.Add("chest page " + std::to_string(page) + " closed");
            if (page == _chests) {
                _chests = 0;
            }
            if (onClose) {
                onClose();
            }
        });
    }
    bool IsCollectRewardsCoroutineActive() override { return false; }

private:
    Journal& _journal;
    MenuRun& _run;
    int _chests;
    int _queued = 0;
};

class FakePiggyBank : public S::MenuPiggyBankFeature {
public:
    FakePiggyBank(const S::MenuSceneContext& context, Journal& journal, MenuRun& run)
        : _journal(journal), _run(run) {
        BarObject = &FakeBar(context, "PiggyBankBar");
    }
    bool ShouldShowPiggyBankQuestBarUI() override { return true; }
    engine::Sequence PlayGoldAnimations() override {
        _journal.Add("piggy gold");
        return Takes(_run, 0.3);
    }
    void ShowPiggyBankQuestRewardPage() override { _journal.Add("piggy reward page"); }

private:
    Journal& _journal;
    MenuRun& _run;
};

class FakeWelcomeOffer : public S::MenuWelcomeOfferFeature {
public:
    FakeWelcomeOffer(const S::MenuSceneContext& context, Journal& journal, MenuRun& run)
        : _journal(journal), _run(run) {
        BarObject = &FakeBar(context, "WelcomeOfferBar");
    }
    bool ShouldShowMenuWelcomeOfferUI() override { return true; }
    bool ShouldShowWelcomeOfferPopup() override { return true; }
    bool ShouldShowWelcomeOfferPopupAutomatic() override { return _due; }
    void ShowWelcomeOfferPopup(S::GoldBarUI* goldBar, S::Action onComplete) override {
        _due = false;
        _journal.Add(goldBar != nullptr ? "welcome offer popup" : "welcome offer popup without gold bar");
        After(_run, 0.5, [this, onComplete] {
            _journal.Add("welcome offer popup closed");
            if (onComplete) {
                onComplete();
            }
        });
    }
    engine::Event<>* OnWelcomeOfferFinish() override { return &Finish; }
    engine::Event<> Finish;

private:
    Journal& _journal;
    MenuRun& _run;
    bool _due = true;
};

class MenuOpeningChain : public ::testing::Test {
protected:
    void SetUp() override {
        journal.run = &run;
        ASSERT_TRUE(run.ToMenu());
    }

    void PlugInEverything(std::vector<Objective> objectives, int chests) {
        S::MenuPlugIns& plugIns = run.PlugIns();
        plugIns.WeeklyChallenge = [this, objectives](const S::MenuSceneContext& c) {
            return std::make_unique<FakeWeekly>(c, journal, run, objectives, 0.2, true);
        };
        plugIns.StarChest = [this, chests](const S::MenuSceneContext& c) {
            return std::make_unique<FakeStarChest>(c, journal, run, chests);
        };
        plugIns.PiggyBank = [this](const S::MenuSceneContext& c) {
            return std::make_unique<FakePiggyBank>(c, journal, run);
        };
        plugIns.WelcomeOffer = [this](const S::MenuSceneContext& c) {
            return std::make_unique<FakeWelcomeOffer>(c, journal, run);
        };
    }

    MenuRun run;
    Journal journal;
};

// A game that collected 7 weekly items and completed both remaining objectives, three full star chests,
// and both automatic popups due: every step waits for the one before, and input stays held throughout.
TEST_F(MenuOpeningChain, RunsItsStepsInOrderAndReleasesInputAtTheEnd) {
    PlugInEverything({{10, 10}, {5, 5}}, 3);
    S::SessionDataController& session = *run.Registry().SessionDataController;
    session.SetLastWeeklyChallengeGameplayObjectiveCollectAmount(7);
    session.SetLastWeeklyChallengeCurrentObjectiveCollectAmount(5);
    ASSERT_TRUE(run.RebuildMenu());
    ASSERT_TRUE(run.WaitForInput());

    const std::vector<std::string> expected = {
        "text 5/10",
        // First pass: the game's items fly in, the bar fills to the first target, its reward is claimed.
        "flight +7", "fill 5>10/10", "claim", "text 0/5", "weekly reward page", "weekly reward page closed",
        "new reward",
        // Second pass without a flight, from 0 to the carried amount of the next objective.
        "fill 0>5/5", "claim", "text 0/0", "weekly reward page", "weekly reward page closed", "new reward",
        // Side bars together, then all three chest pages at once.
        "stars", "piggy gold", "chest page 1", "chest page 2", "chest page 3", "chest page 1 closed",
        "chest page 2 closed", "chest page 3 closed",
        // The welcome offer first, the weekly info popup only after it.
        "welcome offer popup", "welcome offer popup closed", "weekly info popup"};
    EXPECT_EQ(journal.Names(), expected);
    for (const Journal::Entry& e : journal.entries) {
        EXPECT_FALSE(e.inputReleased) << e.what;
    }
    // The side bars waited for the last reward page, and 1 s after their flights when something follows.
    EXPECT_GE(journal.At("stars") - journal.At("weekly reward page closed"), 0.2 - 1e-6);
    EXPECT_GE(journal.At("chest page 1") - journal.At("stars"), 0.5 + 1.0 - 1e-6);
    // A popup follows the pages 0.75 s after the last one closed.
    EXPECT_GE(journal.At("welcome offer popup") - journal.At("chest page 3 closed"), 0.75 - 1e-6);
    EXPECT_LT(journal.At("welcome offer popup") - journal.At("chest page 3 closed"), 0.85);
    EXPECT_TRUE(run.Registry().SessionDataController->LastWeeklyChallengeGameplayObjectiveCollectAmount() ==
                0);

    // The last objective done: the weekly bar went and the side columns moved up to the no-weekly place.
    S::MenuSceneController& menu = *run.Menu();
    EXPECT_FALSE(menu._weeklyChallenge->BarObject->ActiveSelf());
    EXPECT_FLOAT_EQ(menu._leftBar->AnchoredPosition().y, -146.4f);
    EXPECT_FLOAT_EQ(menu._rightBar->AnchoredPosition().y, -146.4f);
    EXPECT_TRUE(menu._canvasGroup->Interactable());
}

// Nothing plugged in (a first visit, or a build without the features): the chain still ends and gives
// input back.
TEST_F(MenuOpeningChain, WithNoFeaturesReleasesInputAfterTheScoreBarWaits) {
    ASSERT_TRUE(run.RebuildMenu());
    const double start = run.runtime.GetTime().TimeSinceStartup();
    EXPECT_FALSE(run.Pager().IsDragActive());
    EXPECT_FALSE(run.Menu()->_canvasGroup->Interactable());
    ASSERT_TRUE(run.WaitForInput(2.0));
    // The score bar's 0.25 s and the side bars' 0.25 s, and a frame or two for each hand-over.
    EXPECT_LT(run.runtime.GetTime().TimeSinceStartup() - start, 0.65);
    EXPECT_TRUE(run.Menu()->_canvasGroup->Interactable());
}

// Steps that return no sequence count as done, and a collected objective whose reward page is not due
// does not loop: the chain still ends.
TEST_F(MenuOpeningChain, StepsWithoutSequencesAndAnUnclaimedObjectiveNeverHoldTheMenu) {
    run.PlugIns().WeeklyChallenge = [this](const S::MenuSceneContext& c) {
        auto weekly =
            std::make_unique<FakeWeekly>(c, journal, run, std::vector<Objective>{{10, 10}}, 0.0, false);
        weekly->_pageDue = false;
        return weekly;
    };
    ASSERT_TRUE(run.RebuildMenu());
    ASSERT_TRUE(run.WaitForInput(3.0));
    const std::vector<std::string> expected = {"text 10/10", "fill 10>10/10", "claim", "text 0/0",
                                               "new reward"};
    EXPECT_EQ(journal.Names(), expected);
}

TEST_F(MenuOpeningChain, PlayDoesNothingWhileTheChainHoldsInput) {
    PlugInEverything({{0, 10}}, 0);
    ASSERT_TRUE(run.RebuildMenu());
    run.Run(0.1);
    ASSERT_FALSE(run.Pager().IsDragActive());
    auto* page = run.Pager().CurrentPage();
    ASSERT_NE(page, nullptr);
    static_cast<S::MainMenuPage*>(page)->OnPlayButtonClicked();
    run.Run(0.2);
    EXPECT_FALSE(run.Registry().SceneLoadingController->IsTransitionRunning());
}

} // namespace

namespace {

// A piggy-bank or welcome-offer purchase freezes the gold bar's number; a failed one gives it back the
// balance at once instead of leaving it stale until the next flight.
TEST(MenuPurchases, AFailedOfferPurchaseUnfreezesTheGoldBar) {
    MenuRun run;
    ASSERT_TRUE(run.ToMenu());
    S::PurchaseController& purchases = *run.Registry().PurchaseController;
    S::GoldBarUI& bar = *run.Menu()->GetGoldBarUI();
    for (S::ProductTypes product : {S::ProductTypes::PiggyBank, S::ProductTypes::WelcomeOffer}) {
        for (engine::Event<S::PurchaseController::FailureReason>* failed :
             {&purchases.OnPurchaseItemStartFailed, &purchases.OnPurchaseItemFailed}) {
            purchases.OnPurchaseItemStarted.Invoke(product);
            EXPECT_TRUE(bar.IsGoldBarFreezed());
            failed->Invoke(S::PurchaseController::FailureReason{});
            EXPECT_FALSE(bar.IsGoldBarFreezed());
        }
    }
    // Other products are the shop page's: it holds the bar for its own flight, and a failure gives it back.
    purchases.OnPurchaseItemStarted.Invoke(S::ProductTypes::GoldPack10);
    purchases.OnPurchaseItemFailed.Invoke(S::PurchaseController::FailureReason{});
    EXPECT_FALSE(bar.IsGoldBarFreezed());
}

} // namespace
