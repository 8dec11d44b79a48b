/*
 * Tests the popup, page and warning queues together: which view is up, when the next one follows,
 * whether the dark overlay stays, and how closing, scene changes, the back key and stopped game
 * time act on them. Views, record callbacks and queue events write to one shared journal, so the
 * order of steps across objects can be compared as a list. Tests of order queue their records,
 * clear the journal to drop the opening steps, act, and then compare. A closed view can live on
 * until its frame ends, so tests tick before looking for leftovers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../../support/ConsoleCapture.h"
#include "../../support/TempFolder.h"
#include "ViewTestViews.h"
#include "engine/Runtime.h"
#include "engine/world/Camera.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/views/CommonWarnings.h"
#include "platform/CloudBackend.h"
#include "platform/PreferenceStore.h"

namespace {

using namespace viewtest;
using testing::ElementsAre;

// Holds the queues and the journal, with helpers that make records whose views and callbacks write
// to that journal under the record's name.
class ViewQueueTest : public ::testing::Test {
public:
    ViewQueues q;
    Journal journal;

    // These handlers are added before those of a test body and so write first: a test's own
    // OnPageOpened handler adds its entry after "OnPageOpened". Page closes have no handler here
    // and show through the record's callback.
    void SetUp() override {
        q.popups->OnPopupClosed.Add([this] { journal.push_back("OnPopupClosed"); });
        q.popups->OnPopupOpened.Add([this] { journal.push_back("OnPopupOpened"); });
        q.pages->OnPageOpened.Add([this] { journal.push_back("OnPageOpened"); });
    }

    // A record whose close callback writes "<name>:closed".
    std::shared_ptr<PopupArgs> PopupRecord(const std::string& name, bool closeDarkOnBack = true) {
        // The name is captured by copy, because the callback runs long after this call has
        // returned.
        auto args =
            std::make_shared<PopupArgs>(Action{}, [this, name] { journal.push_back(name + ":closed"); });
        args->PopupPrefab = PopupTemplate(name, &journal, closeDarkOnBack);
        return args;
    }
    // Unlike a popup record, this one also writes on opening, as "<name>:OnPageOpen", so a test
    // can place the record's open callback against the queue's own event.
    std::shared_ptr<PageArgs> PageRecord(const std::string& name, bool withoutScale = false) {
        auto args = std::make_shared<PageArgs>([this, name] { journal.push_back(name + ":OnPageOpen"); },
                                               [this, name] { journal.push_back(name + ":closed"); });
        args->PagePrefab = PageTemplate(name, &journal);
        args->ShowWithoutScale = withoutScale;
        return args;
    }
    std::string ActivePopupName() const {
        // The active popup is dereferenced after the check, so this can be called with nothing up.
        return q.popups->IsPopupActive() ? q.popups->GetCurrentActivePopup()->GetGameObject().Name() : "";
    }
    // Presses the back key and runs the one frame in which views see it. A popup that closes on it
    // is replaced by the next in the queue within the same frame.
    void Back() {
        q.view.stage.GetInput().KeyDown(engine::KeyCode::Escape);
        q.view.Tick();
    }
};

TEST_F(ViewQueueTest, QueuedPopupShowsWhenTheFirstClosesWithTheOverlayKeptOn) {
    // A leaves the overlay on when the back key closes it, so the overlay need not go off and on
    // again between A and B. B keeps the default and turns it off.
    q.popups->AddPopupToQueue(PopupRecord("A", /*closeDarkOnBack*/ false));
    q.popups->AddPopupToQueue(PopupRecord("B"));
    EXPECT_EQ(ActivePopupName(), "A");
    EXPECT_TRUE(q.PopupDark());
    q.view.Tick(0.5);
    EXPECT_EQ(ActivePopupName(), "A") << "one popup at a time";

    journal.clear();
    Back();
    // B is arranged only after A's record callback and the close event have run, so handlers of
    // that event still find A's place not yet taken by B.
    EXPECT_THAT(journal,
                ElementsAre("A:back", "A:hide", "A:closed", "OnPopupClosed", "B:arrange", "OnPopupOpened"));
    EXPECT_EQ(ActivePopupName(), "B");
    EXPECT_TRUE(q.PopupDark());

    Back();
    EXPECT_FALSE(q.popups->IsPopupActive());
    EXPECT_FALSE(q.PopupDark()) << "B closed with the overlay off and nothing left";
}

// A popup opened from the close callback is up before the close event; whether the overlay stays is the
// closer's choice.
TEST_F(ViewQueueTest, ChainedPopupShowsBeforeTheCloseEvent) {
    for (bool closeDark : {false, true}) {
        SCOPED_TRACE(closeDark);
        q.popups->AddPopupToQueue(PopupRecord("First"));
        journal.clear();
        // The continuation runs straight after First is hidden and before First's own record
        // callback. Chained therefore opens inside the close call, with its entries between
        // "First:hide" and "First:closed".
        q.popups->CloseActivePopup(closeDark, [this] { q.popups->AddPopupToQueue(PopupRecord("Chained")); });
        EXPECT_THAT(journal, ElementsAre("First:hide", "Chained:arrange", "OnPopupOpened", "First:closed",
                                         "OnPopupClosed"));
        EXPECT_EQ(ActivePopupName(), "Chained");
        // Chained is up in both rounds, yet with closeDark true the overlay is off: opening from
        // the continuation does not turn it back on.
        EXPECT_EQ(q.PopupDark(), !closeDark);
        // Empties the queue for the next round, and the tick lets the closed objects go.
        q.popups->CloseActivePopupImmediate({});
        q.view.Tick();
    }
}

TEST_F(ViewQueueTest, SceneFlushRaisesOneCloseEventTurnsTheOverlayOffAndRunsEveryCloseCallbackOnce) {
    q.popups->AddPopupToQueue(PopupRecord("Active"));
    q.popups->AddPopupToQueue(PopupRecord("Waiting1"));
    // A waiting record whose callback tries to open another popup during the flush.
    auto chaining = PopupRecord("Waiting2");
    // This replaces the callback made by PopupRecord, so it has to write the "closed" entry
    // itself.
    chaining->OnPopupClose = [this] {
        journal.push_back("Waiting2:closed");
        q.popups->AddPopupToQueue(PopupRecord("Late"));
    };
    q.popups->AddPopupToQueue(chaining);
    q.pages->AddPageToQueue(PageRecord("Shop"));
    q.pages->AddPageToQueue(PageRecord("Reward"));
    journal.clear();
    // Capturing starts after the setup, so that the count below covers the flush alone.
    testing_support::ConsoleCapture console;

    q.popups->FlushForSceneChange();
    q.pages->FlushForSceneChange();

    // Waiting records go first, in queue order, and the active view last. Late is refused while
    // the flush runs, but its close callback still runs, so whoever queued it is told. The popups'
    // close event comes once, for the one popup that was up.
    EXPECT_THAT(journal, ElementsAre("Waiting1:closed", "Waiting2:closed", "Late:closed", "Active:closed",
                                     "OnPopupClosed", "Reward:closed", "Shop:closed"));
    EXPECT_FALSE(q.popups->IsPopupActive());
    EXPECT_FALSE(q.pages->IsPageActive());
    EXPECT_TRUE(q.popups->IsPopupQueueEmpty());
    EXPECT_FALSE(q.PopupDark());
    EXPECT_EQ(console.Count(engine::LogType::Error), 1u) << "the late record is refused with a log line";
    q.view.Tick();
    EXPECT_EQ(q.popups->_safeArea->GetGameObject().GetTransform().ChildCount(), 0)
        << "no popup object is left";
}

TEST_F(ViewQueueTest, PageWithoutScaleInCompletesBeforeItIsActiveAndOpened) {
    auto args = PageRecord("AdBreak", /*withoutScale*/ true);
    // Notes whether the page already counts as active at the moment the event is raised; a look
    // after the call could not tell.
    q.pages->OnPageOpened.Add([&] { journal.push_back(q.pages->IsPageActive() ? "active" : "inactive"); });
    q.pages->AddPageToQueue(args);
    // No tick has run, so the whole opening, "scaled" included, happens inside AddPageToQueue.
    EXPECT_THAT(journal, ElementsAre("AdBreak:arrange", "AdBreak:scaled", "AdBreak:OnPageOpen",
                                     "OnPageOpened", "active"));
    EXPECT_EQ(q.pages->GetCurrentActivePage()->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ViewQueueTest, PagesDoNotWaitForPopupsAndCoverThem) {
    q.popups->AddPopupToQueue(PopupRecord("Revive"));
    q.pages->AddPageToQueue(PageRecord("Shop"));
    EXPECT_TRUE(q.popups->IsPopupActive());
    EXPECT_TRUE(q.pages->IsPageActive());
    // The canvases sort popups below pages and pages below warnings, which is what puts the shop
    // over the revive popup.
    EXPECT_GT(q.pages->_pageCanvas->SortingOrder(), q.popups->_popupCanvas->SortingOrder());
    EXPECT_GT(q.warnings->_warningCanvas->SortingOrder(), q.pages->_pageCanvas->SortingOrder());
}

TEST_F(ViewQueueTest, WarningSurvivesASceneChangeAndFollowsTheNewCamera) {
    engine::Camera* camera = nullptr;
    // The camera is created by the scene's builder, so it does not exist until the load has run.
    q.view.runtime.Scenes().Register("GameplayScene", [&camera](engine::Runtime&) {
        camera = &engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    });
    q.warnings->ShowNoConnectionWarning(std::make_shared<NoConnectionWarningArgs>(""));
    q.popups->AddPopupToQueue(PopupRecord("Settings"));
    q.view.Tick();

    q.popups->FlushForSceneChange();
    q.pages->FlushForSceneChange();
    q.view.runtime.Scenes().LoadScene("GameplayScene");
    q.view.Tick();
    q.view.Tick();

    ASSERT_TRUE(q.warnings->IsWarningActive());
    // Checks the object as well as the queue's state, since a queue could still report a warning
    // whose object had gone with the old scene.
    EXPECT_TRUE(q.warnings->GetCurrentActiveWarning()->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(q.WarningDark());
    EXPECT_FALSE(q.popups->IsPopupActive());
    // Without this, a builder that never ran would leave both sides of the next comparison null
    // and let it pass.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(q.warnings->_warningCanvas->WorldCamera(), camera);
}

// The scene transition flushes the popups and pages before it loads; the warning stays.
TEST_F(ViewQueueTest, SceneTransitionFlushesPopupsAndPagesButNotWarnings) {
    q.view.runtime.Scenes().Register("GameplayScene", [](engine::Runtime&) {});
    testing_support::TempFolder folder;
    // The store is a local and ends before the fixture's q, whose registry object carries the
    // controller that uses it. That is why the test destroys the controller by hand at the end.
    std::unique_ptr<platform::PreferenceStore> store =
        std::move(platform::PreferenceStore::Open(folder.Path()).Value());
    auto& transitions = q.registry->GetGameObject().AddComponent<SceneLoadingController>();
    transitions.UsePreferenceStore(*store);
    q.registry->SceneLoadingController = &transitions;
    q.popups->AddPopupToQueue(PopupRecord("Settings"));
    q.popups->AddPopupToQueue(PopupRecord("Waiting"));
    q.pages->AddPageToQueue(PageRecord("Shop"));
    q.warnings->ShowMaintenanceWarning(std::make_shared<WarningArgs>());
    q.view.Tick();
    journal.clear();

    transitions.OpenScene("GameplayScene", false);
    for (int i = 0; i < 5; ++i)
        q.view.Tick();

    // The transition may write other entries too, so the test asks for these three in any order;
    // exact order is the flush test's matter.
    EXPECT_THAT(journal, testing::IsSupersetOf({"Waiting:closed", "Settings:closed", "Shop:closed"}));
    EXPECT_FALSE(q.popups->IsPopupActive());
    EXPECT_FALSE(q.pages->IsPageActive());
    EXPECT_FALSE(q.PopupDark());
    EXPECT_TRUE(q.warnings->IsWarningActive());
    engine::Destroy(transitions); // before the store it saves to
    q.view.Tick();
}

TEST_F(ViewQueueTest, BackKeyReachesEachQueuesActiveViewOnceAndWarningsIgnoreIt) {
    q.popups->AddPopupToQueue(PopupRecord("A"));
    q.popups->AddPopupToQueue(PopupRecord("B"));
    q.pages->AddPageToQueue(PageRecord("Shop"));
    q.warnings->ShowMaintenanceWarning(std::make_shared<WarningArgs>());
    q.view.Tick();
    journal.clear();

    Back();
    EXPECT_THAT(journal, testing::IsSupersetOf({"A:back", "Shop:back"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:back"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B:back"), 0)
        << "B came up in that frame; the key was A's";
    EXPECT_EQ(ActivePopupName(), "B");
    EXPECT_TRUE(q.warnings->IsWarningActive());
    q.view.Tick();
    EXPECT_EQ(ActivePopupName(), "B") << "a key press is seen in one frame only";
}

// Closing early, being replaced by someone else's close, or being destroyed at once: the record's close
// callback runs exactly once each time.
TEST_F(ViewQueueTest, CloseCallbackRunsOnceHoweverThePopupEnds) {
    struct Case {
        const char* how;
        std::function<void(ViewQueueTest&, JournalPopup&)> end;
    };
    const Case cases[] = {
        {"its own close during the scale-in, asked twice",
         [](ViewQueueTest&, JournalPopup& p) {
             // No tick has run since the popup was queued, so the scale-in is still playing. The
             // second call meets a popup that is already closing.
             p.ClosePopup(true, p._onClose);
             p.ClosePopup(true, p._onClose);
         }},
        {"another caller's close with its own continuation",
         [](ViewQueueTest& t, JournalPopup&) {
             // This continuation is not the record's callback, so "P:closed" can come only from
             // the queue running the record's own.
             t.q.popups->CloseActivePopup(false, [&t] { t.journal.push_back("continuation"); });
         }},
        {"destroyed at once",
         [](ViewQueueTest& t, JournalPopup&) { t.q.popups->CloseActivePopupImmediate({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        q.popups->AddPopupToQueue(PopupRecord("P"));
        auto* popup = static_cast<JournalPopup*>(q.popups->GetCurrentActivePopup());
        journal.clear();
        c.end(*this, *popup);
        q.view.Tick();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "P:closed"), 1);
        EXPECT_FALSE(q.popups->IsPopupActive());
    }
}

// One record handed to a queue twice makes two views, and each of them runs the close callback once.
TEST_F(ViewQueueTest, ARecordQueuedTwiceRunsItsCloseCallbackOncePerView) {
    auto popup = PopupRecord("P");
    q.popups->AddPopupToQueue(popup);
    q.popups->AddPopupToQueue(popup);
    auto page = PageRecord("S");
    q.pages->AddPageToQueue(page);
    q.pages->AddPageToQueue(page);
    // The number of the view is also the expected count: one entry after the first close and two
    // after the second.
    for (int view = 1; view <= 2; ++view) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(q.popups->IsPopupActive());
        ASSERT_TRUE(q.pages->IsPageActive());
        q.popups->CloseActivePopup(false, {});
        q.pages->CloseActivePage(false, {});
        q.view.Tick();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "P:closed"), view);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "S:closed"), view);
    }
    EXPECT_FALSE(q.popups->IsPopupActive());
    EXPECT_FALSE(q.pages->IsPageActive());
}

TEST_F(ViewQueueTest, CloseFromAViewThatIsNotActiveIsIgnored) {
    q.popups->AddPopupToQueue(PopupRecord("Old"));
    q.popups->AddPopupToQueue(PopupRecord("New"));
    // Taken while Old is active, because the queue gives no way back to it later. No tick may run
    // before its last use, or the pointer would dangle.
    auto* old = static_cast<JournalPopup*>(q.popups->GetCurrentActivePopup());
    q.popups->CloseActivePopup(false, {});
    ASSERT_EQ(ActivePopupName(), "New");
    testing_support::ConsoleCapture console;
    old->ClosePopup(true,
                    [this] { journal.push_back("stale continuation"); }); // still there until the frame ends
    EXPECT_EQ(ActivePopupName(), "New");
    // The stale call asked for the overlay to go off, so an overlay still on shows that no part of
    // the request was carried out.
    EXPECT_TRUE(q.PopupDark());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "stale continuation"), 0);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 1u);
}

TEST_F(ViewQueueTest, ShowCallWithoutItsRecordIsRefusedWithALogLine) {
    testing_support::ConsoleCapture console;
    // With the template in place, the missing record is the one reason left to refuse the menu
    // settings popup.
    q.popups->_menuSettingsPopup = PopupTemplate("MenuSettings", &journal);
    q.popups->ShowMenuSettingsPopup(nullptr);
    q.pages->ShowShopPage(nullptr);
    q.warnings->ShowMaintenanceWarning(nullptr);
    EXPECT_FALSE(q.popups->IsPopupActive());
    EXPECT_FALSE(q.pages->IsPageActive());
    EXPECT_FALSE(q.warnings->IsWarningActive());
    // One error for each of the three refused calls; the assert also guards the read of
    // messages[0].
    ASSERT_EQ(console.Count(engine::LogType::Error), 3u);
    EXPECT_NE(console.messages[0].text.find("ShowMenuSettingsPopup refused"), std::string::npos);

    // The support popup alone makes its own record.
    q.popups->_supportPopup = PopupTemplate("Support", &journal);
    q.popups->ShowSupportPopup();
    EXPECT_EQ(ActivePopupName(), "Support");
}

// Each Show... call that the queues take leaves its name with the crash reporter handed to them; a refused
// one leaves none.
TEST(ViewQueueReports, EachShowCallLeavesItsNameWithTheCrashReporter) {
    testing_support::TempFolder folder;
    platform::CloudBackend backend(folder.Path(), [] { return int64_t{1'798'389'829'000}; });
    // Declared after the backend it points to, so the queues are destroyed first.
    ViewQueues q(testing_support::kPhone, &backend);
    testing_support::ConsoleCapture console; // the bare queues have no support popup or shop page to show
    q.popups->ShowSupportPopup();
    q.popups->ShowMenuSettingsPopup(nullptr);
    q.warnings->ShowMaintenanceWarning(std::make_shared<WarningArgs>());
    q.pages->ShowShopPage(std::make_shared<PageArgs>());
    // The menu settings call had no record and is absent. The shop call had one and leaves its
    // name although there is no page to show.
    EXPECT_EQ(backend.Breadcrumbs(),
              (std::vector<std::string>{"ShowSupportPopup", "ShowMaintenanceWarning", "ShowShopPage"}));
}

// The scale-in runs on unscaled time, so it plays while game time stands still; game-time waits do not.
TEST_F(ViewQueueTest, ScaleInPlaysAtTimeScaleZeroFromOnePointZeroFourInAFifthOfASecond) {
    q.view.runtime.GetTime().SetTimeScale(0.0f);
    q.popups->AddPopupToQueue(PopupRecord("P"));
    auto* popup = static_cast<JournalPopup*>(q.popups->GetCurrentActivePopup());
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.04f);
    int gameTime = 0, realTime = 0;
    // Two waits of the same length, one on game time and one on real time, run beside the
    // scale-in.
    popup->StartRoutine(popup->InvokeActionAfterGivenTime(0.1f, [&] { ++gameTime; }));
    popup->StartRoutine(popup->InvokeActionAfterRealGivenTime(0.1f, [&] { ++realTime; }));
    journal.clear();
    // At 0.11 s both waits would be due but the 0.2 s scale-in is still short of its end; the
    // second tick makes 0.22 s and completes it.
    q.view.Tick(0.11);
    EXPECT_NE(popup->GetTransform().LocalScale().x, 1.04f);
    EXPECT_TRUE(journal.empty()) << "not done after 0.11 s";
    q.view.Tick(0.11);
    EXPECT_THAT(journal, ElementsAre("P:scaled"));
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(realTime, 1);
    EXPECT_EQ(gameTime, 0);
    q.view.runtime.GetTime().SetTimeScale(1.0f);
    // Game time starts counting here, so 0.11 s is enough for the 0.1 s wait that stood still
    // until now.
    q.view.Tick(0.11);
    EXPECT_EQ(gameTime, 1);
}

TEST_F(ViewQueueTest, InTheFrameOfItsHideAPopupIsNotYetClosedButAPageIs) {
    q.popups->AddPopupToQueue(PopupRecord("P"));
    q.pages->AddPageToQueue(PageRecord("G"));
    // The pointers are kept because the queues drop the views on closing; with no tick in between,
    // the objects are still there to ask.
    Assets::Scripts::Popup* popup = q.popups->GetCurrentActivePopup();
    Assets::Scripts::Page* page = q.pages->GetCurrentActivePage();
    q.popups->CloseActivePopup(true, {});
    q.pages->CloseActivePage(true, {});
    EXPECT_FALSE(popup->IsPopupClosed());
    EXPECT_TRUE(page->IsPageClosed());
}

// --- Warnings -----------------------------------------------------------------------------------------

TEST_F(ViewQueueTest, NoConnectionRetryClosesItAndShowsTheNextWarningAtOnce) {
    int retried = 0;
    q.warnings->ShowNoConnectionWarning(
        std::make_shared<NoConnectionWarningArgs>("", Action{}, [&] { ++retried; }));
    q.warnings->ShowMaintenanceWarning(std::make_shared<WarningArgs>());
    auto* warning = static_cast<NoConnectionWarning*>(q.warnings->GetCurrentActiveWarning());
    ASSERT_NE(warning, nullptr);
    // The retry button sits 150 units up from the dialog's bottom, in its middle.
    q.view.Tap({270.0f, 480.0f - 410.0f * 0.5f + 150.0f * 0.5f});
    EXPECT_EQ(retried, 1);
    ASSERT_TRUE(q.warnings->IsWarningActive());
    EXPECT_NE(dynamic_cast<MaintenanceWarning*>(q.warnings->GetCurrentActiveWarning()), nullptr);
    EXPECT_FALSE(q.WarningDark()) << "the retry closed with the overlay off, under the maintenance warning";
}

TEST_F(ViewQueueTest, MaintenanceRetryRunsItsCallbackOnEveryPressAndStays) {
    int retried = 0;
    q.warnings->ShowMaintenanceWarning(std::make_shared<WarningArgs>(Action{}, [&] { ++retried; }));
    auto* warning = static_cast<MaintenanceWarning*>(q.warnings->GetCurrentActiveWarning());
    // Calls the handler directly, twice, since the warning must still be there for the second
    // press. The no-connection warning, by contrast, closes on its retry.
    warning->OnRetryButtonClicked();
    warning->OnRetryButtonClicked();
    EXPECT_EQ(retried, 2);
    EXPECT_TRUE(q.warnings->IsWarningActive());
}

TEST_F(ViewQueueTest, MessageReplacesTheTemplateTextOnlyWhenGiven) {
    q.warnings->ShowNoConnectionWarning(std::make_shared<NoConnectionWarningArgs>(""));
    auto* kept = static_cast<NoConnectionWarning*>(q.warnings->GetCurrentActiveWarning());
    // Copied before the warning is closed below, so the check does not depend on that object.
    const std::string templateText = kept->_messageText->Text();
    EXPECT_FALSE(templateText.empty());
    // Warnings show one at a time, so the first has to close before the second can be the current
    // one.
    q.warnings->CloseActiveWarning(true, {});
    q.warnings->ShowNoConnectionWarning(std::make_shared<NoConnectionWarningArgs>("Server unreachable"));
    auto* replaced = static_cast<NoConnectionWarning*>(q.warnings->GetCurrentActiveWarning());
    EXPECT_EQ(replaced->_messageText->Text(), "Server unreachable");
}

TEST_F(ViewQueueTest, BlockedAccountBringsUpTheBannedWarningAndStopsGameTime) {
    // A report of false must leave the queue alone; the same call with true then brings the
    // warning up.
    q.warnings->OnUserBlocked(false);
    EXPECT_FALSE(q.warnings->IsWarningActive());
    q.warnings->OnUserBlocked(true);
    EXPECT_NE(dynamic_cast<BannedAccountWarning*>(q.warnings->GetCurrentActiveWarning()), nullptr);
    EXPECT_EQ(q.view.runtime.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(q.WarningDark());
    // Its scale-in still plays.
    q.view.Tick(0.25);
    EXPECT_FLOAT_EQ(q.warnings->GetCurrentActiveWarning()->GetTransform().LocalScale().x, 1.0f);
}

} // namespace
