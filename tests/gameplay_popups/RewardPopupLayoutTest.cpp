/*
 * Opens the reward popup for eight reward shapes and measures the result, first by the rectangles
 * of its cells, separators and buttons, then by the pixels the buttons really draw. Rectangles,
 * drawn boxes and taps share one coordinate system with y pointing up, so they can be compared
 * directly and a drawn centre can be tapped as it is. Measuring comes before tapping, because the
 * taps start a video and answer the popup. Every case has a stage of its own and leaves nothing to
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PopupStage.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/ui/ViewLayout.h"
#include "gameplay_popups/RewardPopupArgs.h"
#include "gameplay_popups/RewardPopups.h"
#include "player/LedgerGoldBarUI.h"

namespace {

using namespace popuptest;
using ::Assets::VornGames::Common::Scripts::PowerUpReward;
using ::Assets::VornGames::Common::Scripts::PowerUpTypes;
using ::Assets::VornGames::Common::Scripts::ScoreRewardProgressReward;
using ::Assets::VornGames::Common::Scripts::StageRewardProgressReward;

// The rectangle the layout gives a view, which need not be where its picture appears; DrawnBounds
// finds that. The component's object must have a RectTransform.
engine::Rect Bounds(const engine::Component& c) {
    return c.GetComponent<engine::RectTransform>()->WorldBounds();
}

// Edges may coincide, and the slack takes up float rounding: with an outer edge at 196, an inner
// edge at 196.005 still counts as inside and one at 196.02 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

std::string Show(const engine::Rect& r) {
    return "(" + std::to_string(r.xMin()) + ".." + std::to_string(r.xMax()) + ", " +
           std::to_string(r.yMin()) + ".." + std::to_string(r.yMax()) + ")";
}

// Where a view is drawn, read from the pictures: the box of the pixels that change when it is hidden,
// turned into the stage's coordinates (y up). The frames are built without time passing, so that
// nothing else moves between the two.
engine::Rect DrawnBounds(PopupStage& stage, engine::GameObject& view) {
    // Frame one of two, with the view visible. Each change of visibility needs its own Tick before
    // the drawing shows it.
    stage.view.Tick(0.0);
    const engine::Bitmap shown = stage.view.Draw();
    view.SetActive(false);
    stage.view.Tick(0.0);
    const engine::Bitmap hidden = stage.view.Draw();
    // Shown again and rebuilt before returning, because the caller goes on to tap the same view.
    view.SetActive(true);
    stage.view.Tick(0.0);
    // The box starts inside out, so the first differing pixel sets all four sides. If none
    // differs, x1 stays at -1, which marks the empty result.
    int x0 = shown.Width(), y0 = shown.Height(), x1 = -1, y1 = -1;
    for (int row = 0; row < shown.Height(); ++row)
        for (int x = 0; x < shown.Width(); ++x) {
            const engine::Color32 a = shown.At(x, row), b = hidden.At(x, row);
            // Alpha is left out, since only a visible change of colour counts. A pixel of the view
            // that matches what lies behind it is therefore not part of the box.
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, row), y1 = std::max(y1, row);
            }
        }
    // Nothing changed on screen: the view is invisible or fully covered. The caller checks for the
    // empty rectangle before using its centre.
    if (x1 < 0)
        return {};
    // Bitmap rows count downwards and stage coordinates upwards, so top and bottom change places.
    // The + 1 takes in the far edge of the last pixel: with a height of 100, rows 10 to 19 become
    // y 80 to 90.
    const float h = static_cast<float>(shown.Height());
    return engine::Rect::MinMax(static_cast<float>(x0), h - static_cast<float>(y1 + 1),
                                static_cast<float>(x1 + 1), h - static_cast<float>(y0));
}

// Gold is in every shape and needs no field; 0 stars means that no star cell is expected.
struct Case {
    const char* name;
    bool stagePopup;
    int stars;
    std::vector<PowerUpTypes> powerUps;
};

// The reward popups as every reward shape lays them out: gold alone, with stars, with power-ups, with
// both; each cell holds its icon and its amount, no cell touches another, a separator or a button, and
// a finger on the middle of each button as drawn presses that button.
TEST(RewardPopupLayoutScreenshots, EveryRewardShapeIsLaidOutApartAndItsButtonsTakeTheirTaps) {
    using enum PowerUpTypes;
    // The shapes run from one cell to four, and four is reached both with stars and two power-ups
    // and without stars and three power-ups, which fill different cells.
    const Case cases[] = {
        {"gold", false, 0, {}},
        {"gold-stars", false, 10, {}},
        {"gold-power-up", false, 0, {Type3}},
        {"gold-stars-power-up", false, 10, {Type3}},
        {"gold-two-power-ups", false, 0, {Type1, Type3}},
        {"gold-stars-two-power-ups", false, 10, {Type1, Type3}},
        {"gold-three-power-ups", false, 0, {Type1, Type2, Type3}},
        {"stage-gold-stars-two-power-ups", true, 10, {Type2, Type3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each shape, so the videos shown and the popup's answer start from
        // nothing.
        PopupStage stage;
        stage.popups->_scoreRewardPopup = ScoreRewardPopupTemplate();
        stage.popups->_stageRewardPopup = StageRewardPopupTemplate();
        auto screen = S::Ui::MakeScreenCanvas("GoldBarCanvas", 150);
        auto* goldBar = &S::BuildGoldBar<S::GameplayGoldBarUI>(screen.safeArea->GetGameObject());
        std::vector<PowerUpReward> powerUps;
        for (PowerUpTypes type : c.powerUps)
            powerUps.push_back({type, 3});
        std::vector<std::string> heard;
        // The handlers only write down that they were called; no gold is credited, so the test is
        // about layout and input alone.
        auto onContinue = [&heard] { heard.push_back("continue"); };
        auto onClaimX2 = [&heard](float, int, int) { heard.push_back("x2"); };
        // The two popups take different argument and reward types but the same handlers, and from
        // here on both are looked at through RewardPopup.
        if (c.stagePopup)
            stage.popups->ShowStageRewardPopup(std::make_shared<S::StageRewardPopupArgs>(
                engine::Handle<S::GameplayUI>{}, goldBar, StageRewardProgressReward{10, c.stars, powerUps},
                onContinue, onClaimX2));
        else
            stage.popups->ShowScoreRewardPopup(std::make_shared<S::ScoreRewardPopupArgs>(
                engine::Handle<S::GameplayUI>{}, goldBar, ScoreRewardProgressReward{10, c.stars, powerUps},
                onContinue, onClaimX2));
        // Measuring waits until the popup has had a second to come to rest.
        stage.Run(1.0);
        auto* popup = dynamic_cast<RewardPopup*>(stage.popups->GetCurrentActivePopup());
        ASSERT_NE(popup, nullptr);
        // Gold counts as one, stars as one however many there are, and each power-up as one: gold,
        // 10 stars and two power-ups make 1 + 1 + 2 = 4.
        ASSERT_EQ(popup->TotalRewardCount(), 1 + (c.stars > 0 ? 1 : 0) + static_cast<int>(c.powerUps.size()));
        // Converted to a string because comparing two char pointers would compare addresses, not
        // letters.
        if (c.name == std::string("gold-stars-two-power-ups"))
            stage.Shot("score-reward-popup-four-rewards");
        if (c.name == std::string("gold-three-power-ups"))
            stage.Shot("score-reward-popup-gold-and-three-power-ups");

        struct Shown {
            const char* what;
            engine::Rect cell;
        };
        std::vector<Shown> cells;
        // Same order as the names below; the index pairs them.
        const engine::Handle<engine::GameObject>* parents[] = {
            &popup->_goldRewardParent, &popup->_starRewardParent, &popup->_firstPowerUpRewardParent,
            &popup->_secondPowerUpRewardParent, &popup->_thirdPowerUpRewardParent};
        const char* names[] = {"gold", "stars", "first power-up", "second power-up", "third power-up"};
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* cell = parents[i]->Get();
            // Cells the shape does not use are absent or hidden. Skipping them is no loophole,
            // because the number of cells found is compared with the reward count afterwards.
            if (cell == nullptr || !cell->ActiveInHierarchy())
                continue;
            const engine::Rect box = Bounds(*cell->GetComponent<engine::RectTransform>());
            // The icon and the amount's box lie inside the cell, and the amount's text inside its box.
            for (const engine::Graphic* g : cell->GetComponentsInChildren<engine::Graphic>()) {
                EXPECT_TRUE(Inside(Bounds(*g), box)) << names[i] << ": " << g->GetGameObject().Name() << " "
                                                     << Show(Bounds(*g)) << " outside " << Show(box);
                if (const auto* label = dynamic_cast<const engine::Label*>(g)) {
                    // A label's box can lie inside the cell while its text is too large for the
                    // box, so the size the text wants is measured as well.
                    const engine::Vector2 text = label->PreferredSize();
                    const engine::Vector2 room = label->GetRectTransform().Size();
                    EXPECT_LE(text.x, room.x) << names[i] << " reads " << label->Text();
                    EXPECT_LE(text.y, room.y) << names[i] << " reads " << label->Text();
                }
            }
            cells.push_back({names[i], box});
        }
        EXPECT_EQ(static_cast<int>(cells.size()), popup->TotalRewardCount());
        std::vector<Shown> others;
        // Separators depend on the shape, so only visible ones are collected; the two buttons are
        // always added.
        for (const engine::Handle<engine::GameObject>* line :
             {&popup->_verticalSeparator, &popup->_horizontalSeparator})
            if (engine::GameObject* o = line->Get(); o != nullptr && o->ActiveInHierarchy())
                others.push_back(
                    {o == popup->_verticalSeparator.Get() ? "vertical separator" : "horizontal separator",
                     Bounds(*o->GetComponent<engine::RectTransform>())});
        others.push_back({"GET x2", Bounds(*popup->_claimX2.button)});
        others.push_back({"NO THANKS", Bounds(*popup->_continueButton)});
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a cell with itself: four
            // cells give six pairs.
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_FALSE(cells[i].cell.Overlaps(cells[j].cell))
                    << cells[i].what << " on " << cells[j].what;
            for (const Shown& o : others)
                EXPECT_FALSE(cells[i].cell.Overlaps(o.cell)) << cells[i].what << " on the " << o.what;
        }

        // "GET x2" first: with a video ready it starts the video and the popup waits for its end.
        stage.ads->loaded = true;
        for (engine::Button* button : {popup->_claimX2.button.Get(), popup->_continueButton.Get()}) {
            // The tap goes to the middle of the picture, not of the rectangle. Artwork drawn away
            // from the area that takes input would fail here, though a tap in the middle of the
            // rectangle would pass.
            const engine::Rect drawn = DrawnBounds(stage, button->GetGameObject());
            ASSERT_FALSE(drawn.Empty());
            const engine::Rect rect = Bounds(*button);
            EXPECT_TRUE(rect.Contains(drawn.center()))
                << "drawn " << Show(drawn) << ", rectangle " << Show(rect);
            stage.view.Tap(drawn.center());
        }
        EXPECT_EQ(stage.ads->shown, std::vector<std::string>{GoldRewardPopup::kPlacement});
        // The video is never ended in this test, so "x2" must not be heard; the one answer comes
        // from the second button. With a gold bar present the popup waits for the coins and can
        // still be asked whether it is answered.
        EXPECT_EQ(heard, std::vector<std::string>{"continue"});
        EXPECT_TRUE(popup->IsAnswered());
    }
}

} // namespace
