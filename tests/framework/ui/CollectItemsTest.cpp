/*
 * Plays the collect items' timeline frame by frame and checks where the item is, how visible it is
 * and when its callback comes. An item is first prepared with an amount and a target, then
 * StartCollectSequence returns a timeline that runs alone or nested in another. The fixture keeps
 * one gold item on a canvas, and Run advances the stage in frames of a sixtieth of a second. The
 * last test draws the gold, star and power-up items together and saves the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../../support/ViewStage.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/CollectItems.h"

namespace {

using namespace Assets::Scripts;
using engine::Vector3;
using testing_support::ViewStage;

class CollectItemTest : public ::testing::Test {
protected:
    // The canvas and item are made in the body, once the view member exists; the closing tick
    // gives the new objects a first frame before a test touches them.
    CollectItemTest() {
        screen = Ui::MakeScreenCanvas("Canvas", 0);
        itemObject = &engine::GameObject::Create("Item", &screen.safeArea->GetGameObject());
        item = &BuildCollectGoldItem(*itemObject);
        view.Tick();
    }

    float Alpha() const { return item->_canvasGroup->Alpha(); }
    float X() const { return item->GetTransform().LocalPosition().x; }
    void Run(double seconds) {
        // The small margin absorbs rounding in the summed steps, so that Run(0.5) makes 30 ticks
        // and not 31.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            view.Tick();
        }
    }

    ViewStage view;
    Ui::ScreenCanvas screen;
    engine::GameObject* itemObject = nullptr;
    CollectGoldItem* item = nullptr;
    const Vector3 target{-200.0f, 300.0f, 0.0f};
};

TEST_F(CollectItemTest, SlidesInBesideTheTargetThenDivesIntoIt) {
    item->PrepareCollectGoldItem(12, target, {});
    EXPECT_EQ(item->_amountText->Text(), "12");
    EXPECT_EQ(Alpha(), 0.0f) << "invisible until it plays";
    EXPECT_FLOAT_EQ(X(), target.x + 190.0f);
    view.Tick();
    EXPECT_FLOAT_EQ(X(), target.x + 190.0f) << "nothing moves before the timeline plays";

    int calls = 0;
    item->StartCollectSequence([&] { ++calls; });
    Run(0.5);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // The item started 190 to the right of the target, at x = -10, and has slid to 154 from it, at
    // x = -46.
    EXPECT_NEAR(X(), target.x + 154.0f, 1e-3);
    const float tilt = item->_imageRectTransform->GetTransform().LocalEulerAngles().z;
    // Angles read back between 0 and 360, so a small negative tilt appears just below 360. A turn
    // the long way round would pass through values outside this band.
    EXPECT_TRUE(tilt > 348.0f && tilt < 360.0f) << tilt << ": the icon straightens the short way round";
    Run(0.4);
    // remainder maps an angle such as 359.995 to -0.005, so a value on either side of zero passes.
    EXPECT_NEAR(std::remainder(item->_imageRectTransform->GetTransform().LocalEulerAngles().z, 360.0f), 0.0f,
                0.01f);
    Run(0.6);
    EXPECT_EQ(calls, 0) << "1.5 s in, the item is still diving";
    Run(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_NEAR(X(), target.x, 1e-3);
    EXPECT_FALSE(item->IsPlaying());
    // Runs on past the end to catch a second callback.
    Run(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CollectItemTest, ItPlaysOnGameTime) {
    item->PrepareCollectGoldItem(5, target, {});
    int calls = 0;
    item->StartCollectSequence([&] { ++calls; });
    // Scaled time stands still while the frames go on, so the 3 s below use up none of the
    // timeline and it still needs its full 1.6 s afterwards.
    view.runtime.GetTime().SetTimeScale(0.0f);
    Run(3.0);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(calls, 0);
    view.runtime.GetTime().SetTimeScale(1.0f);
    Run(1.6);
    EXPECT_EQ(calls, 1);
}

// Each completion comes exactly once, whether its timeline ends or is cut short; the one that cuts it
// short plays on by itself.
TEST_F(CollectItemTest, EveryTimelineCallsBackOnceHoweverItEnds) {
    struct Case {
        const char* how;
        std::function<void()> cut;
        float alphaAfter; // -1: not checked
    };
    int restarted = 0;
    const Case cases[] = {
        {"restarted", [&] { item->StartCollectSequence([&] { ++restarted; }); }, -1.0f},
        {"stopped", [&] { item->StopCollectSequence(false); }, -1.0f},
        {"stopped and completed", [&] { item->StopCollectSequence(true); }, 0.0f},
        {"prepared again", [&] { item->PrepareCollectGoldItem(3, target, {}); }, 0.0f},
        {"disabled", [&] { itemObject->SetActive(false); }, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Undoes the disabling case. That case is last now, so this matters once cases are
        // reordered or added after it.
        itemObject->SetActive(true);
        item->PrepareCollectGoldItem(7, target, {});
        int calls = 0;
        item->StartCollectSequence([&] { ++calls; });
        Run(0.3);
        c.cut();
        // Read before another tick, so the callback has to come from within the cut itself.
        EXPECT_EQ(calls, 1);
        if (c.alphaAfter >= 0.0f) {
            EXPECT_EQ(Alpha(), c.alphaAfter);
        }
        // Longer than a whole timeline of about 1.6 s, so a leftover callback would show up. The
        // replacement timeline of the first case also ends in this time, which the restarted count
        // relies on.
        Run(2.0);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(restarted, 1);

    int gone = 0;
    item->StartCollectSequence([&] { ++gone; });
    Run(0.3);
    engine::Destroy(*itemObject);
    // Ticks on before reading the count, so the callback may come during Destroy or on a later
    // frame.
    Run(0.1);
    EXPECT_EQ(gone, 1) << "an item destroyed mid-timeline still calls back";
}

TEST_F(CollectItemTest, NestedInALongerTimelineItCallsBackWhenItsPartEnds) {
    item->PrepareCollectGoldItem(20, target, {});
    int calls = 0;
    engine::Sequence outer = view.runtime.Tweens().CreateSequence();
    // The outer sequence decides when the item plays: after its 0.5 s wait, the item's end falls
    // between 2.0 and 2.1 s. Played by itself, it would have called back before the 1.9 s check.
    outer.AppendInterval(0.5).Append(item->StartCollectSequence([&] { ++calls; })).AppendInterval(1.0);
    Run(1.9);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(Alpha(), 0.0f);
    Run(0.25);
    EXPECT_EQ(calls, 1);
    // The trailing interval keeps the outer sequence running, so the item's callback marks the end
    // of its own part and not of the whole.
    EXPECT_TRUE(outer.IsAlive());
    Run(1.0);
    EXPECT_EQ(calls, 1);
}

TEST(CollectItems, PictureOfTheThreeItems) {
    ViewStage view;
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("Canvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    Ui::Text(area, Ui::Place::Top({900, 120}, 200), "Rewards", Ui::TextStyle::Heading());
    auto& gold = BuildCollectGoldItem(engine::GameObject::Create("Gold", &area));
    auto& star = BuildCollectStarItem(engine::GameObject::Create("Star", &area));
    auto& powerUp = BuildCollectPowerUpItem(engine::GameObject::Create("PowerUp", &area));
    powerUp.GetTransform().SetLocalPosition({0.0f, -300.0f, 0.0f});
    gold.PrepareCollectGoldItem(250, {-160.0f, 200.0f, 0.0f}, {});
    star.PrepareCollectStarItem(12, {-160.0f, 0.0f, 0.0f}, {});
    gold.StartCollectSequence({});
    star.StartCollectSequence({});
    // 40 frames are about 0.67 s, when the gold item has faded in fully and is not yet gone. The
    // power-up item is only placed, not played.
    for (int i = 0; i < 40; ++i) {
        view.Tick();
    }
    EXPECT_EQ(gold._canvasGroup->Alpha(), 1.0f);
    view.Save(view.Draw(), "collect-items");
}

} // namespace
