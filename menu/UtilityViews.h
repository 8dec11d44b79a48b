#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "framework/ui/views/Popup.h"
#include "menu/UtilityViewArgs.h"

namespace Assets::Scripts {

class UserController;
class NetworkController;
class AccountDataController;
class InformationTextController;
class PopupController;
enum class ReturnCodes : int;

// Announces a power-up that has just become available in a game; Next closes it and runs the opener's
// close action.
class PowerUpUnlockedPage : public Page {
public:
    engine::Handle<engine::Button> _nextButton;
    engine::Handle<engine::Image> _powerUpImage;
    engine::Handle<engine::Image> _glowImage;
    engine::Handle<engine::Label> _nameText;

    static constexpr double kGlowTurnSeconds = 5.0;

    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    void OnNextButtonClicked();
    void SetNextButtonInteractableStatus(bool status);
    bool IsGlowing() const { return _glowSequence.IsAlive(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetPowerUpInfo(const PageArgs::PowerUpUnlockedPageArgs& args);
    void StopGlow();

    Action _closeAction;
    engine::Sequence _glowSequence;
};

// The passive notice over the screen while an interstitial plays; the advertisement glue opens and
// closes it.
class AdBreakPage : public Page {
public:
    void ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) override;
    // Kept from the record; the page does not run it.
    Action _onInterstitialClosed;
};

// Changes the player's nickname on the game server. Continue with the unchanged name does nothing; a name
// under 3 characters (letters, not bytes), no connection or a refusal by the server show an error toast
// and put the old name back; the server's answer replaces the name and closes the popup.
class ChangeNicknamePopup : public Popup {
public:
    static constexpr int kMinimumNicknameLength = 3;
    static constexpr const char* kNotEnoughCharacter = "Not Enough Character!";
    static constexpr const char* kNoConnection = "No Connection!";
    static constexpr const char* kNicknameTaken = "Nickname Is Already Taken!";
    static constexpr const char* kChangeNicknameError = "Change Nickname Error!";

    engine::Handle<engine::InputField> _nicknameInputField;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _continueButton;
    engine::Handle<engine::GameObject> _preloader;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnContinueButtonClicked();
    const std::string& CurrentNickname() const { return _currentNickname; }
    // The characters of a UTF-8 text, or none when the bytes are not valid UTF-8 (a stray continuation
    // byte, a cut or over-long sequence, a surrogate or a value past U+10FFFF).
    static std::optional<int> CountCharacters(std::string_view text);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnSetNicknameResponse(ReturnCodes code, const std::string* nickname);
    void Failure(const std::string& message);
    void SetBusy(bool busy);
    void Toast(const std::string& message);

    Action _onOpen;
    Action _onClose;
    std::string _currentNickname;
    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<AccountDataController> _accountDataController;
    engine::Handle<InformationTextController> _informationTextController;
};

// Deletes the player's server account after asking twice, then starts the game afresh with a new local
// record. A refusal leaves the popup on its second question, so the next press asks the server again.
class DeleteAccountPopup : public Popup {
public:
    static constexpr const char* kFirstAnswer = "Yes";
    static constexpr const char* kSecondAnswer = "Sure?";

    engine::Handle<engine::Label> _yesText;
    engine::Handle<engine::GameObject> _preloader;

    void OnDeleteButtonClicked();
    void OnCloseButtonClicked() override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<UserController> _userController;
    engine::Handle<NetworkController> _networkController;
};

// A clock icon whose hand sweeps once, started within a second of the widget coming to life so that
// clocks on one screen tick together.
class ClockWithAnimationUI : public engine::Component {
public:
    static constexpr const char* kPlayState = "Play";
    engine::Handle<engine::RectTransform> _hand;

    int PlayCount() const { return _playCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine PlayClockAnimation();
    void Play(const std::string& state);

    engine::RoutineHandle _routine;
    engine::Tween _handTween;
    int _playCount = 0;
};

engine::Template PowerUpUnlockedPageTemplate();
engine::Template AdBreakPageTemplate();
engine::Template ChangeNicknamePopupTemplate();
// Opened by putting this template into a record's `PopupPrefab` (the popup queue has no show operation
// for it).
engine::Template DeleteAccountPopupTemplate();
// Builds the clock under `parent`.
ClockWithAnimationUI& BuildClockWithAnimation(engine::GameObject& parent, engine::Vector2 size);

} // namespace Assets::Scripts
