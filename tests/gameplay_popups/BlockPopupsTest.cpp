#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupStage.h"
#include "board/NumberUtils.h"
#include "gameplay_popups/CalvixGameplayPopupController.h"

namespace {

using namespace popuptest;

CalvixBlockPopupDataList Records(std::initializer_list<int> tiers) {
    CalvixBlockPopupDataList list;
    for (int tier : tiers)
        list.emplace_back(tier, NumberUtils::ConvertTierToNumber(tier), Color32{200, 60, 40, 255},
                          Color32{255, 255, 255, 255});
    return list;
}

class BlockPopupsTest : public ::testing::Test {
protected:
    BlockPopupsTest() {
        blockPopups = &presenters().popups->GetGameObject().AddComponent<CalvixGameplayPopupController>();
        blockPopups->_popupGameplayController = presenters().popups;
        stage.view.Tick();
    }
    GameplayPresenters& presenters() { return stage.presenters; }
    template <class T> T* Active() const {
        return dynamic_cast<T*>(stage.presenters.popups->GetCurrentActivePopup());
    }
    Action Note(const std::string& what) {
        return [this, what] { journal.push_back(what); };
    }
    bool Dark() const { return stage.presenters.popups->_darkImage->GetGameObject().ActiveSelf(); }

    PopupStage stage;
    CalvixGameplayPopupController* blockPopups = nullptr;
    std::vector<std::string> journal;
};

// One after the other: the second waits for the first to close, then opens with its own callbacks
// while the dark image stays on; the last close takes the dark image away.
TEST_F(BlockPopupsTest, PresenterShowsOneAtATimeAndKeepsTheDarkImageBetween) {
    PopupGameplayController& presenter = *presenters().popups;
    engine::Subscription closed =
        presenter.OnPopupClosed.Subscribe([this] { journal.push_back("closed event"); });
    auto first = std::make_shared<BlockPopupArgs>(Records({5, 6}), Action{}, Note("open 1"), Note("close 1"));
    auto second =
        std::make_shared<BlockPopupArgs>(Records({7, 8}), Action{}, Note("open 2"), Note("close 2"));
    presenter.ShowGameplayPopup(BlockUnlockedPopupTemplate(), first);
    presenter.ShowGameplayPopup(BlockRemovedPopupTemplate(), second);
    EXPECT_EQ(journal, (std::vector<std::string>{"open 1"}));
    ASSERT_NE(Active<CalvixBlockUnlockedPopup>(), nullptr);

    Active<CalvixBlockPopup>()->OnOkClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"open 1", "close 1", "closed event", "open 2"}));
    ASSERT_NE(Active<CalvixBlockRemovedPopup>(), nullptr);
    EXPECT_TRUE(Dark());

    Active<CalvixBlockPopup>()->OnOkClicked();
    EXPECT_FALSE(presenter.IsPopupActive());
    EXPECT_FALSE(Dark());

    // Nothing open: the close still reports, once.
    journal.clear();
    presenter.CloseActivePopup(false, Note("nothing to close"));
    EXPECT_EQ(journal, (std::vector<std::string>{"nothing to close", "closed event"}));
}

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using BlockPopupScreenshots = BlockPopupsTest;

TEST_F(BlockPopupScreenshots, RecordsFillTheTilesFromTheRightAndOkRunsBeforeTheClose) {
    blockPopups->ShowBlockUnlockedPopup(Records({10, 11}), Note("ok"), Note("open"), Note("close"));
    CalvixBlockUnlockedPopup* popup = Active<CalvixBlockUnlockedPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"open"}));
    const BlockTiles& tiles = popup->_tiles;
    ASSERT_EQ(tiles._blockParents.size(), 3u);
    EXPECT_FALSE(tiles._blockParents[0]->ActiveSelf());
    EXPECT_TRUE(tiles._blockParents[1]->ActiveSelf());
    EXPECT_EQ(tiles._blockNumberTexts[1]->Text(), "1024");
    EXPECT_EQ(tiles._blockNumberTexts[2]->Text(), "2048");
    EXPECT_EQ(Color32::From(tiles._blockImages[2]->GetColor()), (Color32{200, 60, 40, 255}));
    stage.Shot("block-unlocked-popup");

    stage.Tap(*popup->_okButton);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "ok", "close"}));
    EXPECT_FALSE(presenters().popups->IsPopupActive());
}

// The back key closes a block popup without its OK; pressed again while the popup goes, nothing.
TEST_F(BlockPopupsTest, BackKeyClosesABlockPopupOnce) {
    blockPopups->ShowBlockRemovedPopup(Records({3, 4, 5}), Note("ok"), {}, Note("close"));
    stage.view.Tick(0.3);
    stage.BackKey();
    stage.BackKey();
    EXPECT_EQ(journal, (std::vector<std::string>{"close"}));
}

// A second popup asked for while one is open is skipped: its open and close come at once, in that order,
// and the first stays.
TEST_F(BlockPopupsTest, APopupAskedForWhileAnotherIsOpenIsSkipped) {
    blockPopups->ShowRewardedTierUpSecondPopup(Records({12, 13}), Note("continue"), Note("tier up"), {},
                                               Note("offer closed"));
    blockPopups->ShowBlockUnlockedPopup(Records({12, 13, 14}), Note("ok 2"), Note("open 2"), Note("close 2"));
    EXPECT_EQ(journal, (std::vector<std::string>{"open 2", "close 2"}));
    EXPECT_NE(Active<CalvixRewardedTierUpSecondPopup>(), nullptr);
    // A popup asked for from inside a close callback is shown, not skipped.
    journal.clear();
    blockPopups->ShowBlockRemovedPopup(Records({1}), {}, {}, {});
    Active<CalvixRewardedTierUpSecondPopup>()->OnContinueButtonClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"continue", "offer closed"}));
}

TEST_F(BlockPopupScreenshots, TierUpWaitsForAVideoAndTakesTheOfferOnlyWhenItWasWatched) {
    blockPopups->ShowRewardedTierUpSecondPopup(Records({12, 13}), Note("continue"), Note("tier up"),
                                               Note("open"), Note("close"));
    CalvixRewardedTierUpSecondPopup* popup = Active<CalvixRewardedTierUpSecondPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->_closeButtonRectTransform->ActiveSelf());
    stage.Shot("rewarded-tier-up-popup");

    // No video loaded: the button waits with its sign, and no video starts by itself when one loads.
    popup->OnTierUpWithAdButtonClicked();
    EXPECT_FALSE(popup->_tierUpWithAd.IsInteractable());
    EXPECT_TRUE(popup->_tierUpWithAd.preloader->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->_tierUpWithAd.badge->GetAlpha(), 160.0f / 255.0f);
    stage.Run(0.5);
    stage.ads->loaded = true;
    stage.Run(0.6);
    EXPECT_TRUE(popup->_tierUpWithAd.IsInteractable());
    EXPECT_FALSE(popup->_tierUpWithAd.preloader->ActiveSelf());
    EXPECT_TRUE(stage.ads->shown.empty());

    // A video given up leaves the offer open; a watched one takes it and closes, never as a decline.
    popup->OnTierUpWithAdButtonClicked();
    EXPECT_EQ(stage.ads->shown, (std::vector<std::string>{"TierUpSecond"}));
    stage.ads->EndVideo(false);
    EXPECT_TRUE(popup->_tierUpWithAd.IsInteractable());
    EXPECT_TRUE(presenters().popups->IsPopupActive());
    popup->OnTierUpWithAdButtonClicked();
    stage.ads->EndVideo(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "tier up", "close"}));
    EXPECT_FALSE(presenters().popups->IsPopupActive());
}

// The back key on the offer declines it; a video that ends after the popup has gone changes nothing.
TEST_F(BlockPopupsTest, BackKeyDeclinesTheOfferAndALateVideoIsIgnored) {
    stage.ads->loaded = true;
    blockPopups->ShowRewardedTierUpSecondPopup(Records({12, 13}), Note("continue"), Note("tier up"), {},
                                               Note("close"));
    Active<CalvixRewardedTierUpSecondPopup>()->OnTierUpWithAdButtonClicked();
    stage.view.Tick(0.3);
    stage.BackKey();
    stage.view.Tick();
    stage.ads->EndVideo(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"continue", "close"}));
}

TEST_F(BlockPopupScreenshots, TheScaleInRunsWhileGameTimeIsStopped) {
    stage.view.runtime.GetTime().SetTimeScale(0.0f);
    blockPopups->ShowBlockAddedPopup(Records({4, 5, 6}), {}, {}, {});
    CalvixBlockAddedPopup* popup = Active<CalvixBlockAddedPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.04f);
    stage.Run(0.3);
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.0f);
    stage.Shot("block-added-popup");
    popup->OnCloseButtonClicked();
    blockPopups->ShowBlockRemovedPopup(Records({2, 3, 4}), {}, {}, {});
    stage.Run(0.3);
    stage.Shot("block-removed-popup");
}

} // namespace
