#pragma once

// What a player does on the game's screens, by touch only: reach the menu, play the first-play tutorial,
// drag legal chains, answer the popups a game opens, play to the revive offer. Reading the screens (which
// popup is up, where a block is) uses the views; every action is an input script played by the driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../support/GameDriver.h"
#include "../support/LegalChain.h"
#include "../support/TestPaths.h"
#include "board/CalvixGameplayBoard.h"
#include "board/InputGameplayController.h"
#include "engine/world/Camera.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "gameplay/CalvixGameplaySceneController.h"
#include "gameplay/GameplayPowerUpUI.h"
#include "gameplay_popups/CalvixBlockPopups.h"
#include "gameplay_popups/GameResultPages.h"
#include "gameplay_popups/RateUs.h"
#include "gameplay_popups/RevivePopup.h"
#include "gameplay_popups/RewardPopups.h"
#include "live/StarChestQuestViews.h"
#include "live/WeeklyChallengePopups.h"
#include "live/WeeklyChallengeRewardPage.h"
#include "live/WelcomeOfferViews.h"
#include "menu/MenuUI.h"
#include "menu/UtilityViews.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "player/GameplayProgressController.h"
#include "player/UserController.h"
#include "player/model/User.h"

namespace e2e {

using namespace Assets::VornGames::Game::Scripts;
namespace S = ::Assets::Scripts;
using testing_support::GameDriver;

// A data folder under the test output, emptied first, kept afterwards for a person to look into.
inline std::filesystem::path DataFolder(const std::string& name) {
    const std::filesystem::path folder = testing_support::RoadOutputDir() / "e2e" / name / "data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A configuration file in the data folder's parent: the desktop's network counted as online, so that
// the store sells (the shipped game has no server and counts as offline).
inline std::filesystem::path OnlineConfig(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder.parent_path() / "online.json";
    std::ofstream(file) << R"({"StartupConfig": {"NetworkReachability": "AlwaysOnline"}})";
    return file;
}

// What a data folder holds once the game has quit: the player record and whether a game is saved, read
// from the preference store the way the next start reads them.
struct StoredRecords {
    bool opened = false;
    std::vector<std::string> damage; // what the store set aside while opening
    S::User user;
    bool userRead = false;
    bool gameSaved = false;
    std::string savedGame;
};
inline StoredRecords ReadStoredRecords(const std::filesystem::path& dataFolder) {
    StoredRecords records;
    auto store = platform::PreferenceStore::Open(
        dataFolder, [&](std::string_view line) { records.damage.emplace_back(line); });
    if (!store)
        return records;
    records.opened = true;
    platform::Preferences& secure = store.Value()->Secure();
    records.userRead = secure.HasKey(S::UserController::kUserDataKey) &&
                       platform::ReadJson(secure.GetString(S::UserController::kUserDataKey), records.user);
    records.gameSaved = secure.HasKey("minigame-progress-calvix");
    if (records.gameSaved)
        records.savedGame = secure.GetString("minigame-progress-calvix");
    return records;
}

class Player {
public:
    // `road` names the folder of the road's screenshots.
    Player(GameDriver& driver, std::string roadName) : game(driver), road(std::move(roadName)) {}

    S::ControllerManager& Registry() const { return game.Registry(); }
    S::UserController& User() const { return *Registry().UserController; }
    S::Popup* CurrentPopup() const { return Registry().PopupController->GetCurrentActivePopup(); }
    S::Page* CurrentPage() const { return Registry().PageController->GetCurrentActivePage(); }
    template <class T> T* Popup() const { return dynamic_cast<T*>(CurrentPopup()); }
    template <class T> T* Page() const { return dynamic_cast<T*>(CurrentPage()); }
    // A view has scaled in and takes presses.
    static bool Settled(const engine::Component* view) {
        return view != nullptr && view->GetTransform().LocalScale().x == 1.0f;
    }

    // --- the menu ---

    // The menu is up and its opening chain has handed the pager to the player.
    bool MenuTakesInput() const {
        if (!game.SceneSettled("MenuScene"))
            return false;
        const S::MenuUI* pager = game.runtime.FindObjectOfType<S::MenuUI>();
        return pager != nullptr && pager->IsButtonClickable() && CurrentPopup() == nullptr &&
               CurrentPage() == nullptr;
    }
    // Runs until the menu takes input, answering by touch what its opening chain shows on the way.
    bool ReachMenu(double limitSeconds = 30.0) {
        return game.RunUntil(
            [&] {
                if (game.SceneSettled("MenuScene"))
                    AnswerMenuViews();
                return MenuTakesInput();
            },
            limitSeconds);
    }
    // The pages and popups the menu brings up after a game, answered once they have scaled in: a full
    // star chest is opened and its page closed, a collected weekly objective claimed, the weekly
    // challenge's explanation and a power-up's unlock page read, the welcome offer closed.
    void AnswerMenuViews() {
        if (auto* chest = Page<S::StarChestQuestRewardPage>();
            Settled(chest) && chest->_nextButton->IsInteractable()) {
            game.Tap(*chest->_nextButton);
            ++chestTaps;
            game.Run(0.5);
            if (chestTaps == 1 || chestTaps % 2 == 1)
                game.Screenshot("e2e/" + road + "/star-chest-opened");
        } else if (auto* weekly = Page<S::WeeklyChallengeRewardPage>();
                   Settled(weekly) && weekly->_nextButton->IsInteractable()) {
            game.Screenshot("e2e/" + road + "/weekly-reward-page");
            game.Tap(*weekly->_nextButton);
            ++weeklyClaims;
            game.Run(0.2);
        } else if (auto* unlocked = Page<S::PowerUpUnlockedPage>();
                   Settled(unlocked) && unlocked->_nextButton->IsInteractable()) {
            game.Tap(*unlocked->_nextButton);
        } else if (auto* info = Popup<S::WeeklyChallengeInfoPopup>(); Settled(info)) {
            game.TapButton("Continue");
        } else if (auto* offer = Popup<S::WelcomeOfferPopup>(); Settled(offer)) {
            game.Tap(*offer->_closeButton); // a returning player's welcome offer, declined
        }
    }

    // --- the board ---

    CalvixGameplaySceneController* Scene() const {
        return game.runtime.FindObjectOfType<CalvixGameplaySceneController>();
    }
    CalvixGameplayQuintaraController& Board() const { return Scene()->GetBoard()->Board(); }
    bool TouchesReachTheBoard() const {
        return game.SceneSettled("GameplayScene") && Scene() != nullptr &&
               Board().IsDetectQuintaraItemAvailable() &&
               game.runtime.FindObjectOfType<InputGameplayController>()->IsInputDetectionActive();
    }
    // Every block has landed and touches reach the board.
    bool BoardReady() const {
        if (!TouchesReachTheBoard())
            return false;
        for (CalvixBlockHandle block : *Scene()->GetBoard()->Generator().GetInstantiatedBlockList()) {
            const CalvixBlockState* state = Board().Block(block);
            if (state == nullptr || !state->IsActivated)
                return false;
        }
        return true;
    }
    engine::Vector2 PixelOf(CalvixBlockHandle block) const {
        const Vector3 world = Board().Block(block)->TargetPosition;
        for (engine::Camera* camera : game.runtime.FindObjectsOfType<engine::Camera>())
            if (camera->GetGameObject().Name() == "GameCamera") {
                const Vector3 screen = camera->WorldToScreenPoint(world);
                return {screen.x, screen.y};
            }
        ADD_FAILURE() << "no game camera";
        return {};
    }
    // Drags the finger through the blocks' cells in order.
    void DragChain(const std::vector<CalvixBlockHandle>& chain) {
        std::vector<engine::Vector2> points;
        for (CalvixBlockHandle block : chain)
            points.push_back(PixelOf(block));
        game.Drag(points);
    }

    // The first-play tutorial: its three guided chains, then the game board.
    bool PlayTutorial() {
        const CalvixGameplayTutorialController* tutorial = nullptr;
        if (!game.RunUntil([&] {
                return TouchesReachTheBoard() && (tutorial = Scene()->GetTutorial()) != nullptr &&
                       tutorial->IsTutorialActive();
            }))
            return false;
        for (int step = 0; step < 3; ++step) {
            const TutorialStates state = tutorial->CurrentTutorialState();
            if (!game.RunUntil([&] { return TutorialStepReady(*tutorial); }))
                return false;
            game.Run(1.5); // the hand shows the way
            DragChain(tutorial->TutorialBlockItems());
            if (!game.RunUntil([&] { return tutorial->CurrentTutorialState() != state; }))
                return false;
        }
        return game.RunUntil([&] { return !tutorial->IsTutorialActive() && BoardReady(); });
    }
    bool TutorialStepReady(const CalvixGameplayTutorialController& tutorial) const {
        if (!TouchesReachTheBoard() || !tutorial.IsTutorialActive() || tutorial.TutorialBlockItems().empty())
            return false;
        for (CalvixBlockHandle block : tutorial.TutorialBlockItems()) {
            const CalvixBlockState* state = Board().Block(block);
            if (state == nullptr || !state->IsActivated)
                return false;
        }
        return true;
    }

    std::vector<CalvixBlockHandle> PickChain() {
        return testing_support::PickLegalChain(*Scene()->GetBoard(), rng);
    }
    // One chain dragged; waits until the board takes touches again or the game is over, answering the
    // popups that come up on the way.
    bool PlayOneChain() {
        const std::vector<CalvixBlockHandle> chain = PickChain();
        if (chain.empty()) {
            ADD_FAILURE() << "no chain on a board that is not over";
            return false;
        }
        const int before = Scene()->GetAllTimeScore();
        DragChain(chain);
        bool taken = false;
        const bool settled = game.RunUntil([&] {
            AnswerGamePopups();
            taken = taken || Scene()->GetAllTimeScore() > before || !BoardReady();
            // A chain the board did not take leaves it ready and the score as it was.
            return Scene()->IsGameFinished() || (taken && BoardReady()) ||
                   (!taken && game.Frames() % 120 == 0);
        });
        if (settled && !taken && !Scene()->IsGameFinished()) {
            ++refusedChains;
            game.Screenshot("e2e/" + road + "/refused-chain");
            return refusedChains < 5 && PlayOneChain();
        }
        if (!settled)
            game.Screenshot("e2e/" + road + "/stuck");
        if (!settled)
            ADD_FAILURE() << "a chain of " << chain.size() << " did not settle: score " << before << " -> "
                          << Scene()->GetAllTimeScore() << ", popup "
                          << (CurrentPopup() ? CurrentPopup()->GetGameObject().Name() : std::string("none"))
                          << ", page "
                          << (CurrentPage() ? CurrentPage()->GetGameObject().Name() : std::string("none"))
                          << ", touches reach the board " << TouchesReachTheBoard();
        return settled;
    }
    // The popups of a game, answered by touch once they have scaled in, the frontmost first: OK on the
    // block popups, "No thanks" to the tier-up offer, "NO THANKS" to a checkpoint's reward.
    void AnswerGamePopups() {
        // The board's own popups come from the gameplay scene's queue, the rewards from the popup queue;
        // one of each may be up at once, the reward over the board's.
        auto* block = game.runtime.FindObjectOfType<CalvixBlockPopup>();
        auto* offer = game.runtime.FindObjectOfType<CalvixRewardedTierUpSecondPopup>();
        auto* reward = Popup<RewardPopup>();
        if (Settled(reward) && !reward->IsAnswered() && game.TakesTouch(*reward->_continueButton)) {
            ++rewardsTaken;
            game.Tap(*reward->_continueButton);
        } else if (Settled(block) && !block->IsPopupClosed() && game.TakesTouch(*block->_okButton))
            game.Tap(*block->_okButton);
        else if (Settled(offer) && !offer->IsPopupClosed() && game.TakesTouch(*offer->_continueButton))
            game.Tap(*offer->_continueButton);
        else if (auto* unlocked = Page<S::PowerUpUnlockedPage>();
                 Settled(unlocked) && unlocked->_nextButton->IsInteractable()) {
            game.Screenshot("e2e/" + road + "/power-up-unlocked");
            // The page names the power-up and shows its picture, as its button on the bar does.
            const std::string name = unlocked->_nameText->Text();
            EXPECT_TRUE(name == "Hammer!" || name == "Swap!" || name == "Magnet!") << name;
            const auto& picture = unlocked->_powerUpImage->ImageSprite();
            EXPECT_TRUE(picture && picture->shape == engine::Sprite::Shape::Icon);
            game.Tap(*unlocked->_nextButton);
        } else if (auto* rating = Popup<RateUsPopup>(); Settled(rating) && !rating->IsPopupClosed()) {
            game.Screenshot("e2e/" + road + "/rate-us");
            game.Back(); // not now
        } else {
            PlayPowerUpTutorial();
        }
    }
    // A power-up's tutorial, one step a call: once its hand points at the power-up's button the button
    // is tapped, then the blocks the tutorial shows, in order.
    void PlayPowerUpTutorial() {
        const CalvixGameplayTutorialController* tutorial = Scene() ? Scene()->GetTutorial() : nullptr;
        if (tutorial == nullptr || !User().GetIsTutorialCompleted() || !tutorial->IsTutorialActive() ||
            !game.SceneSettled("GameplayScene") || CurrentPage() != nullptr || CurrentPopup() != nullptr)
            return;
        if (!tutorial->PowerUpTutorialIsRunning()) {
            const PowerUpTypes type = tutorial->CurrentTutorialPowerUp();
            GameplayPowerUpItemUI* item =
                game.runtime.FindObjectOfType<GameplayPowerUpUI>()->GetPowerUpUIItem(type);
            ASSERT_NE(item, nullptr);
            game.Run(1.0); // the hand shows the way
            // In that second the game may have ended (a checkpoint paid at game over) or a popup come up:
            // the hand then leaves the button, and is followed again when it comes back.
            if (!tutorial->IsHandOnPowerUp() || tutorial->CurrentTutorialPowerUp() != type ||
                CurrentPage() != nullptr || CurrentPopup() != nullptr)
                return;
            game.Screenshot("e2e/" + road + "/power-up-tutorial-" + std::to_string(static_cast<int>(type)));
            game.Tap(*item);
            _tutorialTaps = 0;
            ++powerUpTutorials;
            return;
        }
        // A tap that went astray (a page came up over it) is tried again, as a player would.
        const CalvixBlockList& blocks = tutorial->TutorialBlockItems();
        if (!blocks.empty()) {
            game.Run(0.3);
            game.Tap(PixelOf(blocks[_tutorialTaps++ % blocks.size()]));
        }
    }

    // The revive offer, once it has scaled in.
    RevivePopup* Revive() const {
        auto* popup = Popup<RevivePopup>();
        return Settled(popup) && !popup->IsPopupClosed() ? popup : nullptr;
    }
    bool PlayToTheReviveOffer(int maxChains = 3000) {
        for (int chains = 0; !Scene()->IsGameFinished(); ++chains)
            if (chains == maxChains || !PlayOneChain())
                return false;
        return game.RunUntil([&] {
            AnswerGamePopups(); // a checkpoint passed by the last chain pays out first
            return Revive() != nullptr;
        });
    }
    // The result page, once its buttons take presses.
    GameResultPage* ResultPage() const {
        auto* page = game.runtime.FindObjectOfType<GameResultPage>();
        return page != nullptr && !page->IsSequenceRunning() ? page : nullptr;
    }
    std::optional<CalvixGameplayProgress> SavedGame() const {
        return Registry().GameplayProgressController->LoadGameplayProgress<CalvixGameplayProgress>(
            "calvix", S::GameplayProgressController::GameModes::Standard);
    }

    // A whole standard game from the menu's Play button (the tutorial first when it is due): chains to
    // game over, the revive offer declined, the result page's Next, the menu's opening chain answered.
    bool PlayAGameAndGoHome() {
        if (!MenuTakesInput())
            return Stuck("the menu takes no input");
        game.TapButton("Play");
        if (!game.RunUntil([&] { return TouchesReachTheBoard(); }))
            return Stuck("the board takes no touch");
        if (Scene()->GetTutorial() != nullptr && Scene()->GetTutorial()->IsTutorialActive() &&
            !PlayTutorial())
            return Stuck("the first-play tutorial");
        if (!PlayToTheReviveOffer())
            return Stuck("no revive offer at game over");
        if (!DeclineTheRevive())
            return Stuck("no result page after the offer");
        lastScore = Scene()->GetAllTimeScore();
        game.Tap(*ResultPage()->_nextButton);
        return ReachMenu() || Stuck("the menu after the result page");
    }
    // A road that cannot go on: what it waited for, and the screen as it stands.
    bool Stuck(const std::string& waitedFor) {
        game.Screenshot("e2e/" + road + "/stuck");
        ADD_FAILURE() << "stuck: " << waitedFor << "; popup "
                      << (CurrentPopup() ? CurrentPopup()->GetGameObject().Name() : std::string("none"))
                      << ", page "
                      << (CurrentPage() ? CurrentPage()->GetGameObject().Name() : std::string("none"))
                      << ", scene " << game.ActiveScene() << " ("
                      << (testing_support::RoadOutputDir() / "e2e" / road / "stuck.png").string() << ")";
        return false;
    }
    // The close button of the offer, and of its "are you sure?", until the result page is up.
    bool DeclineTheRevive() {
        return game.RunUntil([&] {
            if (RevivePopup* offer = Revive())
                game.Tap(*offer->_closeButton);
            return ResultPage() != nullptr;
        });
    }

    GameDriver& game;
    std::string road;
    std::mt19937 rng{29};
    int rewardsTaken = 0;
    int chestTaps = 0;
    int weeklyClaims = 0;
    int powerUpTutorials = 0;
    int refusedChains = 0; // legal chains the board did not take

private:
    std::size_t _tutorialTaps = 0;
    int lastScore = 0;
};

} // namespace e2e
