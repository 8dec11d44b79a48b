/*
 * Fills the block popups and the rewarded tier-up offer from their arguments, answers their
 * buttons and builds their templates. ArrangePopup stores the records and callbacks, then redraws
 * the tiles; a click handler later runs the stored callback and hands the close callback to
 * ClosePopup. The tier-up offer can also wait for a rewarded ad and closes only on success or
 * refusal. The templates set the fields that these methods read, so they have to run before a
 * popup is arranged.
 */
#include "gameplay_popups/CalvixBlockPopups.h"

#include "board/NumberUtils.h"
#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "framework/ui/ViewLayout.h"
#include "services/AdvertisementController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;

namespace {
// Scales each channel from 0-255 to 0-1, so 51 becomes 0.2 and 255 becomes 1.
engine::Color ToColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Skips an empty action, so arguments may leave a callback unset.
void Run(const Action& action) {
    if (action)
        action();
}
} // namespace

// ---- Tiles -----------------------------------------------------------------------------------------

void BlockTiles::ResetBlocksUI() const {
    // ArrangeBlocksUI only turns tiles on, so without this pass tiles from an earlier, longer list
    // would stay visible.
    for (const auto& parent : _blockParents)
        if (engine::GameObject* tile = parent.Get())
            tile->SetActive(false);
}

// Pairs records with tiles from the back. With three tiles and two records, the second record
// takes the last tile, the first takes the middle one and the first tile stays hidden. With five
// records, only the last three are shown. The three tile lists are read with one index, so they
// need equal lengths.
void BlockTiles::ArrangeBlocksUI(const CalvixBlockPopupDataList& records) const {
    std::size_t tile = _blockParents.size();
    for (auto record = records.rbegin(); record != records.rend() && tile > 0; ++record) {
        --tile;
        if (engine::Graphic* image = _blockImages[tile].Get())
            image->SetColor(ToColor(record->BlockColor));
        if (engine::Label* text = _blockNumberTexts[tile].Get()) {
            text->SetColor(ToColor(record->TextColor));
            text->SetText(NumberUtils::FormatNumberAlphabeticNotation(record->BlockNumber));
        }
        if (engine::GameObject* object = _blockParents[tile].Get())
            object->SetActive(true);
    }
}

// ---- Block popups ----------------------------------------------------------------------------------

void CalvixBlockPopup::ArrangePopup(const std::shared_ptr<GameplayPopupArgs>& args) {
    // Arguments of another type leave the earlier records and OK callback in place. The close
    // callback is read from the base arguments in either case, so args must not be null.
    if (auto record = std::dynamic_pointer_cast<BlockPopupArgs>(args)) {
        _blockPopupDataList = record->BlockPopupDataList;
        _onOk = record->OnOk;
    }
    _onClose = args->OnPopupClose;
    ArrangeAppropriateUI();
}

void CalvixBlockPopup::ArrangeAppropriateUI() {
    _tiles.ResetBlocksUI();
    _tiles.ArrangeBlocksUI(_blockPopupDataList);
}

void CalvixBlockPopup::SetInteractableStatus(bool status) {
    if (engine::Button* ok = _okButton.Get())
        ok->SetInteractable(status);
}

void CalvixBlockPopup::OnCloseButtonClicked() {
    // A click after the popup has closed is ignored, so the close callback is not handed over
    // twice.
    if (_isPopupAlreadyClosed)
        return;
    PlayButtonClickSound();
    SetInteractableStatus(false);
    ClosePopup(true, _onClose);
}

void CalvixBlockPopup::OnOkClicked() {
    if (_isPopupAlreadyClosed)
        return;
    PlayButtonClickSound();
    SetInteractableStatus(false);
    // The OK callback runs before the close begins, whereas the close button skips it and leads
    // only to the close callback.
    Run(_onOk);
    ClosePopup(true, _onClose);
}

// ---- Tier-up offer ---------------------------------------------------------------------------------

void CalvixRewardedTierUpSecondPopup::Awake() {
    GameplayPopup::Awake();
    // Without a registry both handles stay empty. The handlers check them at each use, and a
    // missing ad controller then counts as no ad loaded.
    if (const S::ControllerManager* registry = S::ControllerManager::Instance()) {
        _supportLogController = registry->SupportLogController;
        _advertisementController = registry->AdvertisementController;
    }
}

void CalvixRewardedTierUpSecondPopup::ArrangePopup(const std::shared_ptr<GameplayPopupArgs>& args) {
    if (auto record = std::dynamic_pointer_cast<RewardedTierUpSecondPopupArgs>(args)) {
        _blockPopupDataList = record->BlockPopupDataList;
        _onContinue = record->OnContinue;
        _onTierUpWithRewardedAd = record->OnTierUpWithRewardedAd;
    }
    _onClose = args->OnPopupClose;
    ArrangeAppropriateUI();
}

// Hides the close button, leaving the player to answer with either the continue or the tier-up
// button.
void CalvixRewardedTierUpSecondPopup::ArrangeAppropriateUI() {
    _tiles.ResetBlocksUI();
    _tiles.ArrangeBlocksUI(_blockPopupDataList);
    if (engine::GameObject* close = _closeButtonRectTransform.Get())
        close->SetActive(false);
    if (engine::GameObject* tierUp = _tierUpWithAdButtonRectTransform.Get())
        tierUp->SetActive(true);
}

void CalvixRewardedTierUpSecondPopup::SetContinueButtonInteractableStatus(bool status) {
    if (engine::Button* button = _continueButton.Get())
        button->SetInteractable(status);
}

void CalvixRewardedTierUpSecondPopup::OnContinueButtonClicked() {
    // The back key comes here as well; once the offer is answered the popup takes no second answer.
    if (_isPopupAlreadyClosed)
        return;
    PlayButtonClickSound();
    Run(_onContinue);
    ClosePopup(true, _onClose);
}

void CalvixRewardedTierUpSecondPopup::OnTierUpWithAdButtonClicked() {
    // The button is disabled as soon as a click is accepted, so this check stops a second ad
    // request while one is showing or being waited for.
    if (_isPopupAlreadyClosed || !_tierUpWithAd.IsInteractable())
        return;
    if (S::SupportLogController* log = _supportLogController.Get())
        log->Log("OnTierUpWithAdButtonClicked", typeid(CalvixRewardedTierUpSecondPopup),
                 S::SupportLogType::INFO);
    PlayButtonClickSound();
    S::AdvertisementController* ads = _advertisementController.Get();
    const bool loaded = ads != nullptr && ads->IsRewardedVideoLoaded();
    // Disabled on both paths below. A failed ad turns it on again in OnRewardedClosed, and the ad
    // check does so through its callback.
    _tierUpWithAd.SetInteractable(false);
    if (loaded) {
        // The ad may finish after the popup is destroyed, so its callback goes through a handle
        // and does nothing once the popup is gone.
        engine::Handle<CalvixRewardedTierUpSecondPopup> self(this);
        ads->ShowRewardedVideo(kPlacement, {}, [self](bool isSuccessful) {
            if (CalvixRewardedTierUpSecondPopup* popup = self.Get())
                popup->OnRewardedClosed(isSuccessful);
        });
        return;
    }
    // No ad starts from this click. The callback only enables the button again, so the player has
    // to tap once more to watch.
    StartAdCheckRoutine([this] { _tierUpWithAd.SetInteractable(true); });
}

void CalvixRewardedTierUpSecondPopup::StartAdCheckRoutine(Action onRewardedLoaded) {
    // Stopping the previous routine first keeps at most one ad check running for this popup.
    StopRoutine(_adCheckRoutine);
    _adCheckRoutine = StartRoutine(RewardedAdCheck(_advertisementController, std::move(onRewardedLoaded)));
}

void CalvixRewardedTierUpSecondPopup::OnRewardedClosed(bool isSuccessful) {
    // The continue button is not disabled during the ad, so the offer may already have been
    // refused. A late result must then neither grant the tier-up nor close the popup again.
    if (IsPopupClosed())
        return;
    if (isSuccessful) {
        Run(_onTierUpWithRewardedAd);
        ClosePopup(true, _onClose);
        return;
    }
    // After an unsuccessful ad the popup stays open, and the player can try again or refuse.
    _tierUpWithAd.SetInteractable(true);
}

// ---- Templates -------------------------------------------------------------------------------------

namespace {
constexpr engine::Vector2 kTileSize{200, 200};
// A step of 240 with tiles 200 wide leaves a gap of 40 between neighbours.
constexpr float kTileStep = 240.0f;

BlockTiles BuildTiles(engine::GameObject& box, int count, float y) {
    BlockTiles tiles;
    // Centres the row on x 0: three tiles sit at -240, 0 and 240, two at -120 and 120.
    const float left = -kTileStep * static_cast<float>(count - 1) / 2.0f;
    for (int i = 0; i < count; ++i) {
        auto& tile = Ui::Node(box, "Block" + std::to_string(i + 1),
                              Ui::Place::Center(kTileSize, {left + kTileStep * static_cast<float>(i), y}));
        auto& panel = Ui::Panel(
            tile, Ui::Place::Fill(),
            {Ui::Hex(0xFFFFFF), Ui::Hex(0xFFFFFF, 0.25f), 6.0f, 36.0f, {0, -8}, Ui::Palette::Shadow});
        engine::Label& number = Ui::Text(tile, Ui::Place::Fill(12), "", Ui::TextStyle::Heading());
        // All three lists grow together, which keeps one index valid for a tile's object, image
        // and text.
        tiles._blockParents.emplace_back(&tile);
        tiles._blockImages.emplace_back(&panel);
        tiles._blockNumberTexts.emplace_back(&number);
        tile.SetActive(false);
    }
    return tiles;
}

// TPopup must provide the two click handlers and the button and tile fields used here. The title
// and text are captured as pointers, so they must outlive the template, as string literals do.
template <class TPopup>
engine::Template BlockPopupTemplate(const char* name, const char* title, const char* text) {
    return {name, [title, text](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<TPopup>(root);
                auto& box = Ui::Dialog(root, {900, 900}, title).GetGameObject();
                // The button handlers hold the popup by reference, so it has to live as long as
                // its buttons.
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                popup._tiles = BuildTiles(box, 3, 110);
                Ui::Text(box, Ui::Place::Center({780, 130}, {0, -110}), text, Ui::TextStyle::Muted());
                popup._okButton =
                    &Ui::TextButton(box, Ui::Place::Bottom({520, 150}, 70), "OK", Ui::ButtonStyle::Primary,
                                    [&popup] { popup.OnOkClicked(); });
            }};
}
} // namespace

// This template and the next two share one layout and differ only in popup type, name and wording.
engine::Template BlockAddedPopupTemplate() {
    return BlockPopupTemplate<CalvixBlockAddedPopup>("CalvixBlockAddedPopup", "New blocks",
                                                     "These blocks join the board.");
}

engine::Template BlockRemovedPopupTemplate() {
    return BlockPopupTemplate<CalvixBlockRemovedPopup>("CalvixBlockRemovedPopup", "Blocks removed",
                                                       "The smallest blocks leave the board.");
}

engine::Template BlockUnlockedPopupTemplate() {
    return BlockPopupTemplate<CalvixBlockUnlockedPopup>("CalvixBlockUnlockedPopup", "New block!",
                                                        "You made a new block. Keep merging!");
}

engine::Template RewardedTierUpSecondPopupTemplate() {
    return {"CalvixRewardedTierUpSecondPopup", [](engine::GameObject& root) {
                auto& popup = S::MakeViewRoot<CalvixRewardedTierUpSecondPopup>(root);
                auto& box = Ui::Dialog(root, {900, 1000}, "Tier up!").GetGameObject();
                popup._closeButton = &Ui::CloseButton(box, [&popup] { popup.OnCloseButtonClicked(); });
                // Keeps the button's GameObject, which ArrangeAppropriateUI switches off to hide
                // the whole button.
                popup._closeButtonRectTransform = &popup._closeButton->GetGameObject();
                // The two tiles lie at x -120 and 120, with the arrow between them at the same
                // height. As tiles fill from the back, the last record appears on the right, where
                // the arrow points.
                popup._tiles = BuildTiles(box, 2, 170);
                Ui::Icon(box, Ui::Place::Center({60, 60}, {0, 170}), engine::IconShape::ArrowRight,
                         Ui::Palette::TextMuted);
                Ui::Text(box, Ui::Place::Center({780, 110}, {0, -10}),
                         "Watch a video to raise it one more tier.", Ui::TextStyle::Muted());
                engine::Button& tierUp =
                    Ui::TextButton(box, Ui::Place::Bottom({560, 160}, 250), "   Tier up",
                                   Ui::ButtonStyle::Gold, [&popup] { popup.OnTierUpWithAdButtonClicked(); });
                popup._tierUpWithAdButtonRectTransform = &tierUp.GetGameObject();
                // Button, badge and preloader are grouped in one member, through which the click
                // handler and the ad callbacks enable or disable the offer.
                popup._tierUpWithAd.button = &tierUp;
                popup._tierUpWithAd.badge =
                    &Ui::Icon(tierUp.GetGameObject(), Ui::Place::Center({70, 70}, {-180, 0}),
                              engine::IconShape::Play, Ui::Palette::Text);
                auto& waiting =
                    Ui::Node(tierUp.GetGameObject(), "Preloader", Ui::Place::Center({70, 70}, {200, 0}));
                Ui::Icon(waiting, Ui::Place::Fill(), engine::IconShape::Ring, Ui::Palette::Text);
                waiting.SetActive(false);
                popup._tierUpWithAd.preloader = &waiting;
                popup._continueButton = &Ui::TextButton(box, Ui::Place::Bottom({560, 150}, 70), "No thanks",
                                                        Ui::ButtonStyle::Secondary,
                                                        [&popup] { popup.OnContinueButtonClicked(); });
            }};
}

} // namespace Assets::VornGames::Game::Scripts
