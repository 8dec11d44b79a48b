/*
 * Runs the panel that names and describes a power-up, with a star turning on its left side. Build
 * creates it hidden, SetPowerUpInfo fills in the texts, and Activate and Deactivate show and hide
 * it. The endless turn is held in one tween, which starts with the panel and is killed when the
 * panel goes.
 */
#include "gameplay/PowerUpInformationUI.h"

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::VornGames::Game::Scripts {

namespace Ui = ::Assets::Scripts::Ui;

namespace {
// One full turn in five seconds, or 72 degrees a second.
constexpr double kGlowTurnSeconds = 5.0;
}

void PowerUpInformationUI::Build(engine::GameObject& parent) {
    // Over the display at the top, which the black-out dims while a power-up is armed: the board stays in
    // sight whole, and the power-up bar under it.
    _panel = &Ui::Panel(parent, Ui::Place::Top({1000, 230}, 40)).GetGameObject();
    _panel->SetName("PowerUpInformationUI");
    _glow = &Ui::Icon(*_panel, Ui::Place::Center({170, 170}, {-390, 0}), engine::IconShape::Star,
                      Ui::Palette::Star)
                 .GetGameObject();
    _name = &Ui::Text(*_panel, Ui::Place::Center({700, 80}, {90, 45}), "", Ui::TextStyle::Heading(),
                      engine::TextAnchor::MiddleLeft);
    _description = &Ui::Text(*_panel, Ui::Place::Center({700, 90}, {90, -45}), "", Ui::TextStyle::Body(),
                             engine::TextAnchor::MiddleLeft);
    // It only names the power-up: presses go through it.
    _panel->AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    _panel->SetActive(false);
}

void PowerUpInformationUI::SetPowerUpInfo(const PowerUpConfig* config) {
    if (config == nullptr) {
        engine::Console::LogError("PowerUpConfig is null");
        return;
    }
    // Stored apart from the label, so ShownName answers even when no label exists. "Hammer" is
    // kept and shown as "Hammer!".
    _shownName = config->PowerUpName + "!";
    if (_name != nullptr)
        _name->SetText(_shownName);
    if (_description != nullptr)
        _description->SetText(config->PowerUpDescription);
}

void PowerUpInformationUI::Activate() {
    if (_panel == nullptr)
        return;
    _panel->SetActive(true);
    RotateGlow();
}

void PowerUpInformationUI::Deactivate() {
    // The turn has no end of its own, so it must be killed here or it would go on writing angles
    // to a hidden star. Setting the angle to zero leaves the star upright.
    _rotateTween.Kill();
    if (_glow != nullptr)
        _glow->GetTransform().SetLocalEulerAngles({0, 0, 0});
    if (_panel != nullptr)
        _panel->SetActive(false);
}

bool PowerUpInformationUI::IsShown() const {
    return _panel != nullptr && _panel->ActiveSelf();
}

void PowerUpInformationUI::RotateGlow() {
    // Activate may be called while the panel is already showing. Without this, two tweens would
    // write the same angle.
    _rotateTween.Kill();
    if (_glow == nullptr)
        return;
    engine::Transform& glow = _glow->GetTransform();
    // The tween reads its start from the star, so it has to begin at zero for -360 to be exactly
    // one turn. Start and end then look alike, and with the linear ease the repeat shows no jump
    // or change of speed.
    glow.SetLocalEulerAngles({0, 0, 0});
    _rotateTween = GetRuntime()
                       .Tweens()
                       .To<float>([&glow] { return glow.LocalEulerAngles().z; },
                                  [&glow](float z) {
                                      glow.SetLocalEulerAngles({0, 0, z});
                                  },
                                  -360.0f, kGlowTurnSeconds)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1)
                       .SetLink(_glow->LifeToken());
}

} // namespace Assets::VornGames::Game::Scripts
