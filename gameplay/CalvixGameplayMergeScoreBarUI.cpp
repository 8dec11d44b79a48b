/*
 * Swaps the HUD's score for a coloured tile with the number a dragged chain would merge into.
 * Build hangs a hidden tile over the score's place; after that SetMergeScoreText fills it, and
 * ShowMergeScore and HideMergeScore flip which of the two is visible. Until Build has run, the
 * setters do nothing and the getters answer with hidden, empty and clear values.
 */
#include "gameplay/CalvixGameplayMergeScoreBarUI.h"

#include "board/NumberUtils.h"
#include "framework/ui/ViewLayout.h"
#include "gameplay/GameplayHud.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;

void CalvixGameplayMergeScoreBarUI::Build(GameplayHud& scoreBar) {
    _gameplayScoreBarUI = &scoreBar;
    engine::GameObject& place = scoreBar.ScorePlace();
    // A white block, tinted with the tier's colour, like the board's own blocks.
    _mergeScoreImage =
        &Ui::Panel(place, Ui::Place::Fill(),
                   {Ui::Hex(0xFFFFFF), Ui::Hex(0xFFFFFF, 0.25f), 6.0f, 36.0f, {0, -8}, Ui::Palette::Shadow});
    _mergeScoreRectTransform = &_mergeScoreImage->GetGameObject();
    _mergeScoreRectTransform->SetName("MergeScore");
    _mergeScoreText = &Ui::Text(*_mergeScoreRectTransform, Ui::Place::Fill(8.0f), "", Ui::TextStyle::Title());
    // Hides the tile alone and leaves the HUD's score as it is, so the score stays visible until
    // the first ShowMergeScore.
    _mergeScoreRectTransform->SetActive(false);
}

void CalvixGameplayMergeScoreBarUI::ShowMergeScore() {
    if (_gameplayScoreBarUI != nullptr)
        _gameplayScoreBarUI->SetScoreStatus(false);
    SetMergeScoreStatus(true);
}

void CalvixGameplayMergeScoreBarUI::HideMergeScore() {
    if (_gameplayScoreBarUI != nullptr)
        _gameplayScoreBarUI->SetScoreStatus(true);
    SetMergeScoreStatus(false);
}

void CalvixGameplayMergeScoreBarUI::SetMergeScoreStatus(bool status) {
    // Compares with the object's own flag, so a drag that passes through several tiers does not
    // activate a visible tile again.
    if (_mergeScoreRectTransform != nullptr && _mergeScoreRectTransform->ActiveSelf() != status)
        _mergeScoreRectTransform->SetActive(status);
}

void CalvixGameplayMergeScoreBarUI::SetMergeScoreText(const mpz_class& number, engine::Color32 imageColor,
                                                      engine::Color32 textColor) {
    // Build sets the image and the label together, so this one check covers both.
    if (_mergeScoreImage == nullptr)
        return;
    _mergeScoreImage->SetColor(imageColor.ToColor());
    _mergeScoreText->SetColor(textColor.ToColor());
    _mergeScoreText->SetText(NumberUtils::FormatNumberAlphabeticNotation(number));
}

bool CalvixGameplayMergeScoreBarUI::IsShown() const {
    return _mergeScoreRectTransform != nullptr && _mergeScoreRectTransform->ActiveSelf();
}

const std::string& CalvixGameplayMergeScoreBarUI::ShownText() const {
    // Static because the method returns a reference, and the empty text has to outlive the call.
    static const std::string none;
    return _mergeScoreText != nullptr ? _mergeScoreText->Text() : none;
}

engine::Color CalvixGameplayMergeScoreBarUI::BackingColor() const {
    return _mergeScoreImage != nullptr ? _mergeScoreImage->GetColor() : engine::Color::Clear();
}

} // namespace Assets::VornGames::Game::Scripts
