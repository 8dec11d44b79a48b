#pragma once

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "framework/models/PowerUpsConfig.h"

namespace engine {
class Label;
}

namespace Assets::VornGames::Game::Scripts {

// The panel that names and describes the power-up being used, with a glow turning behind its icon.
class PowerUpInformationUI : public engine::Component {
public:
    using PowerUpConfig = ::Assets::VornGames::Common::Scripts::PowerUpConfig;

    // Builds the panel (hidden) above the power-up bar.
    void Build(engine::GameObject& parent);
    // Without a configuration the panel keeps what it shows.
    void SetPowerUpInfo(const PowerUpConfig* config);
    void Activate();
    void Deactivate();
    bool IsShown() const;
    engine::GameObject* Panel() const { return _panel; }
    const std::string& ShownName() const { return _shownName; }

protected:
    void OnDestroy() override { _rotateTween.Kill(); }

private:
    void RotateGlow();

    engine::GameObject* _panel = nullptr;
    engine::GameObject* _glow = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _description = nullptr;
    engine::Tween _rotateTween;
    std::string _shownName;
};

} // namespace Assets::VornGames::Game::Scripts
