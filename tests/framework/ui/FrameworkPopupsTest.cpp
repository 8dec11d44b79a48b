/*
 * Shows the no-gold warning popup through the popup queue and checks how it ends. A record naming
 * the popup's template goes into the queue, the stage runs past the scale-in, and the popup then
 * ends by a tap on its store button or by the back key. Both tests watch the store signal, since
 * one ending must raise it and the other must not. A last test keeps a picture of the popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTestViews.h"
#include "framework/ui/views/FrameworkPopups.h"

namespace {

using namespace viewtest;

class FrameworkPopupsTest : public ::testing::Test {
protected:
    bool PopupUp() const { return q.popups->IsPopupActive(); }

    ViewQueues q;
    int closes = 0;
};

TEST_F(FrameworkPopupsTest, NoGoldStoreClosesThePopupAndTheOverlayBeforeTheStoreOpens) {
    auto args = std::make_shared<PopupArgs>(Action{}, [this] { ++closes; });
    args->PopupPrefab = NoGoldWarningPopupTemplate();
    q.popups->AddPopupToQueue(args);
    q.view.Tick(0.3);
    ASSERT_NE(dynamic_cast<NoGoldWarningPopup*>(q.popups->GetCurrentActivePopup()), nullptr);

    std::vector<std::string> seen;
    // The handler notes the state at the moment of the signal; a look after the tap could not tell
    // whether popup and overlay went before or after it.
    auto store = q.popups->OnOpenStoreTriggered.Subscribe([&] {
        seen.push_back(std::string(PopupUp() ? "popup up" : "popup closed") +
                       (q.PopupDark() ? ", dark" : ", clear"));
    });
    q.view.Tap(Centre(*Buttons(*q.popups->GetCurrentActivePopup()).back()));
    EXPECT_EQ(seen, std::vector<std::string>{"popup closed, clear"});
    EXPECT_EQ(closes, 1) << "the queue runs the record's close callback once";
}

TEST_F(FrameworkPopupsTest, NoGoldClosesOnTheBackKeyWithoutTheStore) {
    auto args = std::make_shared<PopupArgs>();
    args->PopupPrefab = NoGoldWarningPopupTemplate();
    q.popups->AddPopupToQueue(args);
    q.view.Tick(0.3);
    int stores = 0;
    auto store = q.popups->OnOpenStoreTriggered.Subscribe([&] { ++stores; });
    // The key goes down before the tick, as a press is seen in one frame.
    q.view.stage.GetInput().KeyDown(engine::KeyCode::Escape);
    q.view.Tick();
    EXPECT_FALSE(PopupUp());
    EXPECT_FALSE(q.PopupDark());
    EXPECT_EQ(stores, 0);
}

// The no-gold popup over a menu stand-in, once scaled in; the picture goes to build/test-output/.
TEST_F(FrameworkPopupsTest, Screenshot) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("GameCanvas", 0);
    Ui::Text(screen.safeArea->GetGameObject(), Ui::Place::Top({900, 160}, 300), "Score 1,280",
             Ui::TextStyle::Title());

    auto args = std::make_shared<PopupArgs>();
    args->PopupPrefab = NoGoldWarningPopupTemplate();
    q.popups->AddPopupToQueue(args);
    q.view.Tick(0.3);
    q.view.Save(q.view.Draw(), "no-gold-warning-popup");
}

} // namespace
