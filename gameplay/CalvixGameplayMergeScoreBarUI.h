#pragma once

#include <gmpxx.h>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {
class Label;
class GameObject;
} // namespace engine

namespace Assets::Scripts::Ui {
class RoundedPanel;
}

namespace Assets::VornGames::Game::Scripts {

class GameplayHud;

// The merge preview: while a chain is dragged it stands in the score's place and shows the number the
// chain would merge into, on that tier's block colour. It shows what the scene hands it.
class CalvixGameplayMergeScoreBarUI : public engine::Component {
public:
    // Builds the preview over the score of `scoreBar` (hidden).
    void Build(GameplayHud& scoreBar);
    void PrepareMergeScoreBarUI() { HideMergeScore(); }
    // Hides the score and shows the preview; the other way round.
    void ShowMergeScore();
    void HideMergeScore();
    void SetMergeScoreStatus(bool status);
    // The backing takes the block colour, the number (in the board's short notation) the text colour.
    void SetMergeScoreText(const mpz_class& number, engine::Color32 imageColor, engine::Color32 textColor);

    bool IsShown() const;
    const std::string& ShownText() const;
    engine::Color BackingColor() const;

private:
    GameplayHud* _gameplayScoreBarUI = nullptr;
    engine::GameObject* _mergeScoreRectTransform = nullptr;
    ::Assets::Scripts::Ui::RoundedPanel* _mergeScoreImage = nullptr;
    engine::Label* _mergeScoreText = nullptr;
};

} // namespace Assets::VornGames::Game::Scripts
