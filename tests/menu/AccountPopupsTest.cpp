#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../player/GameServerFixture.h"
#include "engine/Stage.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "menu/MenuScene.h"
#include "menu/UtilityViewArgs.h"
#include "menu/UtilityViews.h"
#include "services/GameViewControllers.h"

namespace {

using playertest::GameServerPeer;
namespace S = ::Assets::Scripts;

// The game-server client against the loopback peer, with a screen, the popup queue and the toast, and a
// signed-in account.
class AccountPopups : public playertest::GameServerFixture {
protected:
    AccountPopups() : stage(runtime) {
        stage.SetScreenSize(540, 960);
        views = S::AttachViewControllers(nullptr, &registry);
        S::AttachMenuViews(*views.popups, *views.pages);
        engine::GameObject& toastRoot = engine::GameObject::Create("Toast");
        toast = &S::BuildInformationTextController(toastRoot);
        registry.InformationTextController = toast;
        Frame();
    }
    void SetUp() override {
        SignInToBackend();
        user->SetNickname("Calla");
    }

    // The toast on screen, marked "(error)" when its outline has the error colour.
    std::string Toast() const {
        if (!toast->IsShowing() || toast->_informationTexts.size() < 2)
            return "";
        const auto* rim = toast->_informationTexts[1]->GetComponent<engine::Outline>();
        const bool error =
            rim != nullptr && rim->EffectColor() == toast->SecondLayerColor(S::InformationTextTypes::Error);
        return toast->_informationTexts[0]->Text() + (error ? " (error)" : "");
    }
    static std::string Error(const char* message) { return std::string(message) + " (error)"; }
    // Frames until the popup has had its answer (the preloader is gone) or 5 s have passed.
    bool AwaitAnswer(const engine::Handle<engine::GameObject>& preloader) {
        return RunUntil([&] { return preloader.Get() == nullptr || !preloader->ActiveSelf(); });
    }
    std::size_t RequestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : peer.Requests()) {
            n += r.path == path ? 1 : 0;
        }
        return n;
    }

    engine::Stage stage;
    S::ViewControllers views;
    S::InformationTextController* toast = nullptr;
};

// The continue button against each answer: no request for the unchanged name, a short name or no
// connection; the server's refusals give their toasts and put the old name back.
TEST_F(AccountPopups, ChangeNicknameKeepsTheOldNameUnlessTheServerTakesTheNewOne) {
    views.popups->ShowChangeNicknamePopup(std::make_shared<S::ChangeNicknamePopupArgs>());
    Frame(0.3);
    auto* popup = dynamic_cast<S::ChangeNicknamePopup*>(views.popups->GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    engine::InputField& field = *popup->_nicknameInputField;
    EXPECT_EQ(field.Text(), "Calla");

    // Typed with the keyboard: the field takes the text, Backspace removes.
    field.ActivateInputField();
    Frame();
    for (int i = 0; i < 5; ++i) {
        stage.GetInput().KeyDown(engine::KeyCode::Backspace);
        Frame();
    }
    stage.GetInput().TextTyped("Bo");
    Frame();
    EXPECT_EQ(field.Text(), "Bo");
    popup->OnContinueButtonClicked();
    EXPECT_EQ(Toast(), Error(S::ChangeNicknamePopup::kNotEnoughCharacter));
    EXPECT_EQ(field.Text(), "Calla");
    // Letters count, not bytes: two letters are too short however many bytes they take, and bytes that
    // are not text are refused before anything is sent.
    for (const char* name : {"\xC3\x89l", "\xE5\xA4\xA7\xE5\xB1\xB1"}) {
        field.SetText(name);
        popup->OnContinueButtonClicked();
        EXPECT_EQ(Toast(), Error(S::ChangeNicknamePopup::kNotEnoughCharacter)) << name;
    }
    field.SetText("Bo\xFF\xFE");
    popup->OnContinueButtonClicked();
    EXPECT_EQ(Toast(), Error(S::ChangeNicknamePopup::kChangeNicknameError));
    EXPECT_EQ(field.Text(), "Calla");

    // The unchanged name does nothing at all.
    toast->HideInfoText();
    popup->OnContinueButtonClicked();
    EXPECT_EQ(Toast(), "");

    platform::Reachability::Settings offline;
    offline.mode = platform::Reachability::Mode::AlwaysOffline;
    platform::Reachability unreachable(offline, [this] { return clock->MonotonicSeconds(); });
    unreachable.Poll();
    network->UseReachability(unreachable);
    field.SetText("Borealis");
    popup->OnContinueButtonClicked();
    EXPECT_EQ(Toast(), Error(S::ChangeNicknamePopup::kNoConnection));
    network->UseReachability(reachability);
    EXPECT_EQ(RequestsTo("user/setNicknameWithCheck"), 0u);

    struct Case {
        int code;
        const char* toast;
    };
    for (const Case& c : {Case{34, S::ChangeNicknamePopup::kNicknameTaken},
                          Case{500, S::ChangeNicknamePopup::kChangeNicknameError}}) {
        SCOPED_TRACE(c.code);
        peer.On("user/setNicknameWithCheck", [&](const GameServerPeer::Received&) {
            return GameServerPeer::Answer(200, GameServerPeer::Record(c.code, 1, "8"));
        });
        field.SetText("Borealis");
        popup->OnContinueButtonClicked();
        EXPECT_TRUE(popup->_preloader->ActiveSelf());
        EXPECT_FALSE(popup->_continueButton->IsInteractable());
        ASSERT_TRUE(AwaitAnswer(popup->_preloader));
        EXPECT_EQ(Toast(), Error(c.toast));
        EXPECT_EQ(field.Text(), "Calla");
        EXPECT_TRUE(popup->_continueButton->IsInteractable());
        EXPECT_EQ(user->GetNickname(), "Calla");
    }

    peer.On("user/setNicknameWithCheck", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200, GameServerPeer::Record(200, 1, "8", R"(,"nickname":"Borealis7")"));
    });
    bool closed = false;
    popup->ArrangePopup(std::make_shared<S::ChangeNicknamePopupArgs>(S::Action{}, [&] { closed = true; }));
    field.SetText("Borealis");
    popup->OnContinueButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return closed; }));
    EXPECT_EQ(user->GetNickname(), "Borealis7");
    EXPECT_EQ(RequestsTo("user/setNicknameWithCheck"), 3u);
}

TEST(NicknameCharacters, CountsLettersOfValidUtf8AndRefusesOtherBytes) {
    struct Case {
        const char* text;
        std::optional<int> characters;
    };
    for (const Case& c :
         {Case{"", 0}, Case{"Calla", 5}, Case{"\xC3\x89l", 2}, Case{"\xE5\xA4\xA7\xE5\xB1\xB1", 2},
          Case{"\xF0\x9F\x98\x80!", 2}, Case{"\xC0\xAF", std::nullopt}, // an over-long '/'
          Case{"\xED\xA0\x80", std::nullopt},                           // a surrogate half
          Case{"\xF4\x90\x80\x80", std::nullopt},                       // past U+10FFFF
          Case{"ab\xE5\xA4", std::nullopt},                             // cut short
          Case{"a\x80", std::nullopt}}) {                               // a stray continuation byte
        EXPECT_EQ(S::ChangeNicknamePopup::CountCharacters(c.text), c.characters)
            << testing::PrintToString(c.text);
    }
}

// Two presses before anything is sent; a refused deletion leaves the popup asking "Sure?", and the
// next press sends again; an accepted one clears the player and starts the game afresh.
TEST_F(AccountPopups, DeleteAccountAsksTwiceThenClearsThePlayerAndRestarts) {
    bool restarted = false;
    runtime.Scenes().Register("GameLoaderScene", [&](engine::Runtime&) { restarted = true; });
    for (engine::Component* kept :
         std::initializer_list<engine::Component*>{user, network, accountData, firebase}) {
        engine::DontDestroyOnLoad(kept->GetGameObject());
    }
    user->SetGold(777);
    auto args = std::make_shared<S::PopupArgs>();
    args->PopupPrefab = S::DeleteAccountPopupTemplate();
    views.popups->AddPopupToQueue(args);
    Frame(0.3);
    auto* popup = dynamic_cast<S::DeleteAccountPopup*>(views.popups->GetCurrentActivePopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->_preloader->ActiveSelf());

    popup->OnDeleteButtonClicked();
    EXPECT_EQ(popup->_yesText->Text(), S::DeleteAccountPopup::kSecondAnswer);
    Frame(0.2);
    EXPECT_EQ(RequestsTo("user/deleteUserAuth"), 0u);

    peer.On("user/deleteUserAuth", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200, GameServerPeer::Record(500, 1));
    });
    popup->OnDeleteButtonClicked();
    ASSERT_TRUE(AwaitAnswer(popup->_preloader));
    EXPECT_EQ(RequestsTo("user/deleteUserAuth"), 1u);
    EXPECT_TRUE(views.popups->IsPopupActive());
    EXPECT_EQ(popup->_yesText->Text(), S::DeleteAccountPopup::kSecondAnswer);
    EXPECT_TRUE(engine::CanvasGroup::EffectiveInteractable(popup->GetGameObject()));
    EXPECT_EQ(user->GetGold(), 777);
    EXPECT_FALSE(restarted);

    peer.On("user/deleteUserAuth", [](const GameServerPeer::Received&) {
        return GameServerPeer::Answer(200, GameServerPeer::Record(200, 1));
    });
    popup->OnDeleteButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return restarted; }));
    EXPECT_EQ(RequestsTo("user/deleteUserAuth"), 2u);
    EXPECT_EQ(user->GetGold(), 0);
    EXPECT_EQ(user->GetNickname(), "");
}

} // namespace
