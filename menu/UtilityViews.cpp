/*
 * Implements four small views and a clock widget, together with the templates that build their
 * object trees. A template creates the view on the root, fills its handles and binds the buttons
 * to its methods; the view queue then calls ArrangePage or ArrangePopup with a record, and a
 * button press ends in ClosePage or ClosePopup. The nickname and account popups also send a server
 * request: they block input first, keep only a handle to themselves in the callback, and unblock
 * when the request is refused. Handles are checked at each use, so a view with a part left out
 * still runs.
 */
#include "menu/UtilityViews.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/InformationTextController.h"
#include "menu/UtilityViewArgs.h"
#include "player/AccountDataController.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "player/model/ReturnCodes.h"
#include "services/AdBreakPageArgs.h"

namespace Assets::Scripts {

namespace {

using ::Assets::VornGames::Common::Scripts::PowerUpTypes;

// Turns about z only, reading x and y afresh at each step so that they keep their values. The end
// angle is absolute: from z = 0 the tween makes one full turn, from another start it covers a
// different arc. The lambdas hold the bare transform, so the caller has to kill the tween or link
// it to something that dies no later than the transform.
engine::Tween TurnOnce(engine::Runtime& runtime, engine::Transform* t, double seconds) {
    return runtime.Tweens()
        .To<float>([t] { return t->LocalEulerAngles().z; },
                   [t](float z) {
                       engine::Vector3 e = t->LocalEulerAngles();
                       t->SetLocalEulerAngles({e.x, e.y, z});
                   },
                   -360.0f, seconds)
        .SetEase(engine::Ease::Linear);
}

// Starts hidden; the popups keep a handle to it and show it only while a request is running.
engine::GameObject& Preloader(engine::GameObject& parent) {
    engine::GameObject& veil = Ui::Node(parent, "Preloader", Ui::Place::Fill());
    auto& image = veil.AddComponent<engine::Image>();
    image.SetColor(Ui::Hex(0x05060F, 0.55f));
    Ui::Icon(veil, Ui::Place::Center({140, 140}), engine::IconShape::Ring, Ui::Palette::Gold);
    veil.SetActive(false);
    return veil;
}

} // namespace

// --- Power-up unlocked ---------------------------------------------------------------------------------

void PowerUpUnlockedPage::Awake() {
    _closeAction = {};
    // Next stays off until ArrangePage has stored the close action it is meant to run.
    SetNextButtonInteractableStatus(false);
}

void PowerUpUnlockedPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    // The queue runs a record's close callback once, so running it at Next leaves nothing for later.
    _closeAction = pageArgs->OnPageClose;
    // A record of another kind leaves the picture and name as they were, but the page still glows
    // and can be closed.
    if (auto args = std::dynamic_pointer_cast<PageArgs::PowerUpUnlockedPageArgs>(pageArgs)) {
        SetPowerUpInfo(*args);
    }
    SetNextButtonInteractableStatus(true);
    // The glow loops without end, so an earlier one has to be killed before its handle is
    // overwritten; otherwise two tweens would turn the same image.
    StopGlow();
    if (engine::Image* glow = _glowImage.Get()) {
        engine::Transform* t = &glow->GetTransform();
        _glowSequence =
            GetRuntime().Tweens().CreateSequence().Append(TurnOnce(GetRuntime(), t, kGlowTurnSeconds));
        // The link ends the loop together with the glow's object, whose transform the tween writes
        // to.
        _glowSequence.SetLoops(-1).SetLink(glow->GetGameObject().LifeToken());
    }
}

void PowerUpUnlockedPage::SetPowerUpInfo(const PageArgs::PowerUpUnlockedPageArgs& args) {
    if (engine::Image* image = _powerUpImage.Get()) {
        image->SetSprite(args.PowerUpSprite);
    }
    if (engine::Label* name = _nameText.Get()) {
        name->SetText(args.PowerUpName + "!");
    }
    // Each power-up has its own lettering and its picture's place; others keep the page's.
    struct Look {
        engine::Color color;
        engine::Vector2 position;
    };
    Look look{};
    switch (args.PowerUpType) {
    case PowerUpTypes::Type1:
        look = {Ui::Hex(0xFF9F43), {0, -54}};
        break;
    case PowerUpTypes::Type2:
        look = {Ui::Hex(0x48DBFB), {0, 0.23f}};
        break;
    case PowerUpTypes::Type3:
        look = {Ui::Hex(0xFF6B81), {5, 2}};
        break;
    default:
        // Leaves before the zeroed look can be applied, which would otherwise wipe the text colour
        // and move the picture to the origin.
        return;
    }
    if (engine::Label* name = _nameText.Get()) {
        name->SetColor(look.color);
    }
    if (engine::Image* image = _powerUpImage.Get()) {
        image->GetRectTransform().SetAnchoredPosition(look.position);
    }
}

void PowerUpUnlockedPage::SetNextButtonInteractableStatus(bool status) {
    if (engine::Button* next = _nextButton.Get()) {
        next->SetInteractable(status);
    }
}

void PowerUpUnlockedPage::OnNextButtonClicked() {
    PlayClickButtonAudio();
    SetNextButtonInteractableStatus(false);
    // Gets an empty action because the stored one is run just below.
    ClosePage(true, {});
    // Moved out and cleared before the call, so a press that comes in from inside the action finds
    // nothing left to run.
    Action close = std::move(_closeAction);
    _closeAction = {};
    if (close) {
        close();
    }
    StopGlow();
}

// Also reached before any glow has been started, so it relies on Kill accepting an empty sequence.
// Clearing the handle afterwards makes IsGlowing report false.
void PowerUpUnlockedPage::StopGlow() {
    _glowSequence.Kill();
    _glowSequence = {};
}

void PowerUpUnlockedPage::OnDisable() {
    // Only ArrangePage starts the glow again; enabling the page by itself does not.
    StopGlow();
}

// --- Ad break ------------------------------------------------------------------------------------------

void AdBreakPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    if (auto args = std::dynamic_pointer_cast<PageArgs::AdBreakPageArgs>(pageArgs)) {
        _onInterstitialClosed = args->OnInterstitialClosed;
    }
}

// --- Nickname ------------------------------------------------------------------------------------------

void ChangeNicknamePopup::Awake() {
    // Without a registry the handles stay empty: the popup still opens and closes, and Continue
    // stops at its connection check.
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _networkController = registry->NetworkController;
        _accountDataController = registry->AccountDataController;
        _informationTextController = registry->InformationTextController;
    }
}

void ChangeNicknamePopup::ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) {
    _onOpen = popupArgs->OnPopupOpen;
    _onClose = popupArgs->OnPopupClose;
    if (const UserController* user = _userController.Get()) {
        // This copy is the reference for the whole popup: Continue compares the input with it, and
        // Failure writes it back into the field.
        _currentNickname = user->GetNickname();
    }
    if (engine::InputField* field = _nicknameInputField.Get()) {
        field->SetText(_currentNickname);
    }
}

// Writes the same stored name as ArrangePopup, so the field ends up right whichever of the two
// runs last.
void ChangeNicknamePopup::Start() {
    if (engine::InputField* field = _nicknameInputField.Get()) {
        field->SetText(_currentNickname);
    }
}

void ChangeNicknamePopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Stops further presses, on Continue as well, while the popup is closing.
        group->SetInteractable(false);
    }
    ClosePopup(true, _onClose);
}

// Each pass of the loop takes one whole sequence and adds one to the count. "Zoë" is the four
// bytes 5A 6F C3 AB and counts as 3. These are code points, so a letter followed by a separate
// combining accent counts as 2. An empty text gives 0, which is a valid count and not the same as
// no value.
std::optional<int> ChangeNicknamePopup::CountCharacters(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            // No sequence can start with these bytes: 80 to BF only continue one, C0 and C1 could
            // only begin an over-long form, and F5 and above would pass U+10FFFF.
            return std::nullopt;
        }
        // Has to come before the loop below, which reads up to length - 1 bytes past the lead. A
        // text ending in a lone C3 stops here.
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // A continuation byte has 10 as its top two bits; the other six carry data.
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // For C3 AB the lead leaves 3, and (3 << 6) | 0x2B gives 0xEB, the letter ë.
            value = (value << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, with entry 0 as filler. It holds the smallest value that
        // needs that many bytes.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The lead byte alone cannot rule these out. E0 80 80 decodes to 0, below 0x800, so it is
        // over-long; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past the
        // last code point.
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return std::nullopt;
        }
        i += length;
    }
    return count;
}

void ChangeNicknamePopup::Toast(const std::string& message) {
    // Every message of this popup tells of a name that was not taken; a new name shows for itself.
    if (InformationTextController* toast = _informationTextController.Get()) {
        toast->ShowInfoText(message, InformationTextTypes::Error, -80.0f, 30.0f, false);
    }
}

// Shows the preloader and greys both buttons as one state, so neither a second request nor the
// close button can get in while an answer is awaited. Each path through the answer has to end with
// false, or the popup would stay locked.
void ChangeNicknamePopup::SetBusy(bool busy) {
    if (engine::GameObject* preloader = _preloader.Get()) {
        preloader->SetActive(busy);
    }
    for (engine::Button* button : {_closeButton.Get(), _continueButton.Get()}) {
        if (button != nullptr) {
            button->SetInteractable(!busy);
        }
    }
}

// Also used for checks that fail before a request is sent; SetBusy(false) then changes nothing.
// What the player typed is discarded in favour of the last accepted name.
void ChangeNicknamePopup::Failure(const std::string& message) {
    SetBusy(false);
    if (engine::InputField* field = _nicknameInputField.Get()) {
        field->SetText(_currentNickname);
    }
    Toast(message);
}

void ChangeNicknamePopup::OnContinueButtonClicked() {
    engine::InputField* field = _nicknameInputField.Get();
    // Without a field the input equals the current name, so the press ends at the next check.
    const std::string input = field != nullptr ? field->Text() : _currentNickname;
    if (input == _currentNickname) {
        return;
    }
    // Counted in characters because a byte count would let short names through: "éé" is four bytes
    // but only 2 characters, under the minimum of 3. Broken UTF-8 has no count and has to be
    // refused before the value is read.
    const std::optional<int> characters = CountCharacters(input);
    if (!characters) {
        Failure(kChangeNicknameError);
        return;
    }
    if (*characters < kMinimumNicknameLength) {
        Failure(kNotEnoughCharacter);
        return;
    }
    const NetworkController* network = _networkController.Get();
    if (network == nullptr || !network->IsNetworkConnectionAvailable()) {
        // Only the message is shown: the typed name stays in the field, so the player can press
        // Continue again once connected.
        Toast(kNoConnection);
        return;
    }
    AccountDataController* account = _accountDataController.Get();
    if (account == nullptr) {
        Failure(kChangeNicknameError);
        return;
    }
    // Comes before the call, so that even an answer given at once finds the popup busy and is the
    // last to change that state.
    SetBusy(true);
    engine::Handle<ChangeNicknamePopup> self(this);
    account->SetNickname(
        input, [self](ReturnCodes code, const Model::DTO::User::SetNicknameResponseDTO* answer) {
            // The popup may have gone with its scene before the server answered.
            if (ChangeNicknamePopup* popup = self.Get()) {
                // A missing answer becomes a null name, which the handler treats as an error
                // whatever the code says. The pointer leads into the answer, so the handler copies
                // the name and does not keep the pointer.
                popup->OnSetNicknameResponse(code, answer != nullptr ? &answer->nickname : nullptr);
            }
        });
}

void ChangeNicknamePopup::OnSetNicknameResponse(ReturnCodes code, const std::string* nickname) {
    // Checked first because it has its own message; the other refusals share the general one.
    if (code == ReturnCodes::NicknameAlreadyExist) {
        Failure(kNicknameTaken);
        return;
    }
    if (code != ReturnCodes::OK || nickname == nullptr) {
        Failure(kChangeNicknameError);
        return;
    }
    SetBusy(false);
    // Takes the name as the server returned it, which need not match what was typed, and makes it
    // the new reference for later comparisons.
    _currentNickname = *nickname;
    if (engine::InputField* field = _nicknameInputField.Get()) {
        field->SetText(_currentNickname);
    }
    ClosePopup(true, _onClose);
}

// --- Account deletion ----------------------------------------------------------------------------------

void DeleteAccountPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _networkController = registry->NetworkController;
    }
}

void DeleteAccountPopup::Start() {
    if (engine::GameObject* preloader = _preloader.Get()) {
        preloader->SetActive(false);
    }
}

void DeleteAccountPopup::OnCloseButtonClicked() {
    PlayClickButtonAudio();
    // This popup stores no close action of its own, so it has none to pass on.
    ClosePopup(true, {});
}

void DeleteAccountPopup::OnDeleteButtonClicked() {
    PlayClickButtonAudio();
    engine::Label* yes = _yesText.Get();
    // The button's own text records how far the player has got. The first press finds "Yes",
    // changes it to "Sure?" and stops; the second no longer matches and goes on to the request.
    // The text must therefore be exactly kFirstAnswer at the start, as the template sets it.
    if (yes != nullptr && yes->Text() == kFirstAnswer) {
        yes->SetText(kSecondAnswer);
        return;
    }
    NetworkController* network = _networkController.Get();
    if (network == nullptr) {
        return;
    }
    // Preloader on and input off before the request goes out, so further presses cannot send it
    // twice.
    if (engine::GameObject* preloader = _preloader.Get()) {
        preloader->SetActive(true);
    }
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(false);
    }
    // The popup may be destroyed before the answer comes; the handle then gives null and the
    // callback does nothing.
    engine::Handle<DeleteAccountPopup> self(this);
    network->DeleteUserAuthRequest([self](const Model::DTO::Account::DeleteUserAuthResponseDTO& answer) {
        DeleteAccountPopup* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        // A refusal undoes both locks but leaves the button text alone. On success they stay in
        // place, since the game is about to restart.
        if (answer.returnCode != ReturnCodes::OK) {
            if (engine::GameObject* preloader = popup->_preloader.Get()) {
                preloader->SetActive(false);
            }
            if (engine::CanvasGroup* group = popup->_canvasGroup.Get()) {
                group->SetInteractable(true);
            }
            return;
        }
        // Cleared before the restart, so that the game does not come up again with the deleted
        // account's record.
        if (UserController* user = popup->_userController.Get()) {
            user->ClearUser();
        }
        if (ControllerManager* registry = ControllerManager::Instance()) {
            registry->RestartGame();
        }
    });
}

// --- Clock ---------------------------------------------------------------------------------------------

void ClockWithAnimationUI::Start() {
    // An earlier routine is stopped before its handle is replaced, since it could not be reached
    // afterwards.
    StopRoutine(_routine);
    _routine = StartRoutine(PlayClockAnimation());
}

// Ends both the routine, which may still be waiting, and the sweep, which writes to the hand's
// transform.
void ClockWithAnimationUI::OnDestroy() {
    StopRoutine(_routine);
    _handTween.Kill();
}

engine::Routine ClockWithAnimationUI::PlayClockAnimation() {
    // On the next whole second of the game's clock, a little early, so every clock sweeps together.
    const double now = GetTime().UnscaledTimeSinceStartup();
    const double wait = (now - std::floor(now)) - 0.2;
    if (wait > 0.0) {
        co_await engine::WaitForSecondsRealtime(wait);
    }
    Play(kPlayState);
}

void ClockWithAnimationUI::Play(const std::string&) {
    ++_playCount;
    if (engine::RectTransform* hand = _hand.Get()) {
        _handTween.Kill();
        // TurnOnce ends at an absolute -360, so the hand goes back to 0 first; a sweep cut off
        // halfway would otherwise make the next one something other than a single full turn.
        hand->GetTransform().SetLocalEulerAngles({0, 0, 0});
        _handTween = TurnOnce(GetRuntime(), &hand->GetTransform(), 0.8).SetLink(LifeToken());
    }
}

// --- Templates -----------------------------------------------------------------------------------------

engine::Template PowerUpUnlockedPageTemplate() {
    // The button's lambda keeps a reference to the page. That holds because both live in the tree
    // under the same root.
    return {
        "PowerUpUnlockedPage", [](engine::GameObject& root) {
            auto& page = MakeViewRoot<PowerUpUnlockedPage>(root);
            Ui::PageFrame(root, "New power-up!");
            engine::GameObject& stage = Ui::Node(root, "PowerUp", Ui::Place::Center({520, 520}, {0, 140}));
            // A sibling of the picture and not its parent, so the glow can turn while the picture
            // stays upright.
            auto& glow =
                Ui::Icon(stage, Ui::Place::Fill(), engine::IconShape::Star, Ui::Hex(0xFFE97A, 0.25f));
            page._glowImage = &glow;
            auto& image =
                Ui::Icon(stage, Ui::Place::Center({320, 320}), engine::IconShape::Star, Ui::Palette::Text);
            page._powerUpImage = &image;
            // Empty until SetPowerUpInfo writes the name with its exclamation mark.
            page._nameText =
                &Ui::Text(root, Ui::Place::Center({900, 130}, {0, -240}), "", Ui::TextStyle::Title());
            Ui::Text(root, Ui::Place::Center({860, 120}, {0, -370}),
                     "Use it on the board from the bar below.", Ui::TextStyle::Muted());
            page._nextButton =
                &Ui::TextButton(root, Ui::Place::Bottom({560, 170}, 180), "Next", Ui::ButtonStyle::Primary,
                                [&page] { page.OnNextButtonClicked(); });
        }};
}

engine::Template AdBreakPageTemplate() {
    return {
        "AdBreakPage", [](engine::GameObject& root) {
            // No handles or buttons are wired here, so the player has no way to dismiss the
            // notice.
            MakeViewRoot<AdBreakPage>(root);
            auto& veil = root.AddComponent<engine::Image>();
            veil.SetColor(Ui::Palette::Overlay);
            auto& box = Ui::Dialog(root, {820, 520}, "Ad break").GetGameObject();
            Ui::Icon(box, Ui::Place::Center({130, 130}, {0, 30}), engine::IconShape::Play, Ui::Palette::Gold);
            Ui::Text(box, Ui::Place::Center({720, 110}, {0, -130}), "A short advertisement is coming.",
                     Ui::TextStyle::Body());
        }};
}

engine::Template ChangeNicknamePopupTemplate() {
    return {"ChangeNicknamePopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<ChangeNicknamePopup>(root);
                auto& box = Ui::Dialog(root, {880, 760}, "Nickname").GetGameObject();
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Text(box, Ui::Place::Center({760, 90}, {0, 150}), "Choose the name others see.",
                         Ui::TextStyle::Muted());
                auto& well = Ui::Panel(box, Ui::Place::Center({720, 130}, {0, 20}), Ui::PanelStyle::Inset());
                auto& field = well.GetGameObject().AddComponent<engine::InputField>();
                // The upper limit is enforced while typing; Continue checks only the lower one.
                field.CharacterLimit = 16;
                field.SetTextComponent(
                    &Ui::Text(well.GetGameObject(), Ui::Place::Fill(20), "", Ui::TextStyle::Heading()));
                // Uses the same box and margin as the typed text, so the hint stands exactly where
                // the name will appear.
                field.SetPlaceholder(&Ui::Text(well.GetGameObject(), Ui::Place::Fill(20), "Your nickname",
                                               Ui::TextStyle::Muted()));
                popup._nicknameInputField = &field;
                popup._continueButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({520, 160}, 70), "Continue",
                                    Ui::ButtonStyle::Primary, [&popup] { popup.OnContinueButtonClicked(); });
                popup._preloader = &Preloader(box);
            }};
}

engine::Template DeleteAccountPopupTemplate() {
    return {"DeleteAccountPopup", [](engine::GameObject& root) {
                auto& popup = MakeViewRoot<DeleteAccountPopup>(root);
                auto& box = Ui::Dialog(root, {880, 800}, "Delete account").GetGameObject();
                Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                Ui::Icon(box, Ui::Place::Center({130, 130}, {0, 170}), engine::IconShape::Cross,
                         Ui::Palette::Danger);
                Ui::Text(box, Ui::Place::Center({760, 170}, {0, -10}),
                         "Your account and all progress will be deleted for good.", Ui::TextStyle::Body());
                // Built with kFirstAnswer itself, the text OnDeleteButtonClicked compares against,
                // so the two cannot drift apart.
                engine::Button& yes =
                    Ui::TextButton(box, Ui::Place::Bottom({520, 160}, 70), DeleteAccountPopup::kFirstAnswer,
                                   Ui::ButtonStyle::Danger, [&popup] { popup.OnDeleteButtonClicked(); });
                // TextButton returns the button, so its label is looked up among the children.
                popup._yesText = yes.GetGameObject().GetComponentInChildren<engine::Label>();
                popup._preloader = &Preloader(box);
            }};
}

ClockWithAnimationUI& BuildClockWithAnimation(engine::GameObject& parent, engine::Vector2 size) {
    engine::GameObject& root = Ui::Node(parent, "ClockWithAnimation", Ui::Place::Center(size));
    auto& clock = root.AddComponent<ClockWithAnimationUI>();
    Ui::Icon(root, Ui::Place::Fill(), engine::IconShape::Ring, Ui::Palette::Text);
    // The hand scales with the clock: at size 100 by 100 it is 8 wide and 38 high, and the corner
    // radius of 4 below is half its width, which rounds the ends.
    engine::GameObject& hand = Ui::Node(root, "Hand", Ui::Place::Center({size.x * 0.08f, size.y * 0.38f}));
    // With the pivot at its foot the hand swings around its lower end; the default middle would
    // make it spin like a propeller.
    hand.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    Ui::PanelStyle style = Ui::PanelStyle::Inset();
    style.fill = style.border = Ui::Palette::Gold;
    style.cornerRadius = size.x * 0.04f;
    Ui::Panel(hand, Ui::Place::Fill(), style);
    clock._hand = hand.GetComponent<engine::RectTransform>();
    return clock;
}

} // namespace Assets::Scripts
