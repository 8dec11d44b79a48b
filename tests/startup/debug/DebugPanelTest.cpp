/*
 * Drives the debug panel as a user would: F12 opens it, row buttons are invoked through their
 * click events, and F12 closes it again. The panel is given its store, opener and mediation first,
 * and its options are expected after the next tick. The results are read from the player record
 * and the mediation object, not from the panel.
 */
#include <gtest/gtest.h>

#include "../../player/PlayerWidgetStage.h"
#include "framework/config/ConfigController.h"
#include "platform/AdMediation.h"
#include "platform/UrlOpener.h"
#include "startup/debug/DebugPanel.h"

using namespace Assets::Scripts;

TEST(DebugPanel, F12OpensTheListAndItsButtonsStepANumberByItsIncrement) {
    widgettest::PlayerWidgetStage stage;
    stage.registry->ConfigController =
        &engine::GameObject::Create("ConfigController").AddComponent<ConfigController>();
    platform::UrlOpener opener("/nonexistent-opener");
    platform::AdMediation mediation;
    DebugPanel& panel = BuildDebugPanel(engine::GameObject::Create("Services"));
    panel.UseServices(*stage.store, opener, mediation);
    stage.Tick();
    ASSERT_NE(panel.Options(), nullptr);
    EXPECT_EQ(DebugPanelOptions::Current(), panel.Options());
    EXPECT_FALSE(panel.IsOpen());

    // A key press is only queued on the input here; the panel's state is checked after a tick.
    stage.stage.GetInput().KeyDown(engine::KeyCode::F12);
    stage.Tick();
    ASSERT_TRUE(panel.IsOpen());
    stage.Tick();
    stage.Save(stage.Draw(), "debug-panel");

    // The high score row's plus button adds 1000.
    engine::GameObject* row = nullptr;
    // Rows are found by object name, which is the option's name. The loop does not stop at a
    // match, so with duplicates the last one would be used.
    for (engine::RectTransform* rect : panel._page->GetComponentsInChildren<engine::RectTransform>())
        if (rect->GetGameObject().Name() == "IncreaseHighScore")
            row = &rect->GetGameObject();
    ASSERT_NE(row, nullptr);
    std::vector<engine::Button*> buttons = row->GetComponentsInChildren<engine::Button>();
    ASSERT_EQ(buttons.size(), 2u);
    // Index 1 is the plus button; one click takes the score from 0 to 1000.
    buttons[1]->OnClick.Invoke();
    EXPECT_EQ(stage.user->GetAllTimeMinigameLeaderboardHighScore(), 1000);

    // The mediation debugger's row is one button, which asks the ad mediation SDK for its screen.
    engine::GameObject* debugger = nullptr;
    for (engine::RectTransform* rect : panel._page->GetComponentsInChildren<engine::RectTransform>())
        if (rect->GetGameObject().Name() == "ShowMediationDebugger")
            debugger = &rect->GetGameObject();
    ASSERT_NE(debugger, nullptr);
    std::vector<engine::Button*> debuggerButtons = debugger->GetComponentsInChildren<engine::Button>();
    ASSERT_EQ(debuggerButtons.size(), 1u);
    // The zero before the click shows that opening the panel and drawing its rows did not ask for
    // the debugger.
    EXPECT_EQ(mediation.MediationDebuggerShowCount(), 0);
    debuggerButtons[0]->OnClick.Invoke();
    EXPECT_EQ(mediation.MediationDebuggerShowCount(), 1);

    stage.stage.GetInput().KeyDown(engine::KeyCode::F12);
    stage.Tick();
    EXPECT_FALSE(panel.IsOpen());
}
