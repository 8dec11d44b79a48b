#pragma once

#include "board/CalvixScreenShakeController.h"

#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class SpriteRenderer;
class TextRenderer;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayBlockController;

// The show of a long merge: the combo label with the number of merged blocks, light at both screen edges,
// a screen shake and a colour wave over the board from the merged block. It plays only when the remote
// value "combo_animation_ab" is 1, and only for merges of seven blocks or more.
class CalvixGameplayComboController : public engine::Component {
public:
    static constexpr const char* ComboAnimationKey = "combo_animation_ab";

    // Parts, wired by the board.
    CalvixScreenShakeController* screenShakeController = nullptr;
    engine::TextRenderer* comboText = nullptr;
    engine::TextRenderer* blockCountNumberText = nullptr;
    engine::GameObject* blockCountNumberObject = nullptr;
    engine::SpriteRenderer* leftScreenLight = nullptr;
    engine::SpriteRenderer* rightScreenLight = nullptr;

    float comboRotationAngle = -30.0f;
    engine::Ease comboRotationEase = engine::Ease::OutElastic;
    float comboRotationDuration = 0.1f;
    float comboFadeDuration = 0.1f;
    engine::Ease comboFadeEase = engine::Ease::OutElastic;
    float sideLightsFadeDuration = 0.2f;

    // Builds the label, the number and the edge lights under this object, and the shake.
    void Setup(engine::TweenManager& tweens, std::function<int(const std::string&)> readInt,
               std::function<void(CalvixGameplayBlockController&)> colorWave);
    int GetComboAnimationABStatus() const { return _readInt ? _readInt(ComboAnimationKey) : 0; }

    // The show for a merge of comboCount blocks into block.
    void CheckForCombo(int comboCount, CalvixGameplayBlockController& block);
    void InitializeVariables(int comboCount);
    void ComboTextAnimation(std::function<void()> action);
    void SideLights();
    void BoardColorWave(CalvixGameplayBlockController& origin);
    // The shake alone, and the shake with the edge lights, for a show of their own (nothing in the game
    // asks for one yet). They play whatever the remote value says.
    void CameraShake();
    void HighestBlockUnlocked();
    // The extra score and the show's own sound are not shown or played.
    void WriteExtraScore(int) {}
    void PlaySound() {}

    // What the latest show played, for the screen's own checks.
    const std::string& LastShow() const { return _lastShow; }

private:
    engine::TweenManager* _tweens = nullptr;
    std::function<int(const std::string&)> _readInt;
    std::function<void(CalvixGameplayBlockController&)> _colorWave;
    engine::Sequence comboTextSequence;
    engine::Sequence lightSequence;
    std::string _lastShow;
};
} // namespace Assets::VornGames::Game::Scripts
