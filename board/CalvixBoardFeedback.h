#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ObjectPool.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Label;
class SpriteRenderer;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
using Vector3 = engine::Vector3;

// A face for the feedback label: colours across the text, repeated `tiling` times and scrolling.
struct CalvixFaceTexture {
    std::string Name;
    std::vector<engine::Color> Colors;
    // The colour at a place across the face (wraps around).
    engine::Color Sample(float u) const;
};

// How the feedback label's own copy of its face looks: a plain colour, or a texture with its tiling and
// scroll speed.
struct CalvixTextMaterial {
    std::optional<CalvixFaceTexture> FaceTexture;
    engine::Vector2 Tiling{1.0f, 1.0f};
    engine::Vector2 ScrollSpeed{0.0f, 0.0f};
    engine::Color FaceColor = engine::Color::White();
};

// A label that pops up where it is told, rises and fades: in a colour, or with a scrolling rainbow or
// gradient face.
class ComboRankFeedbackTextController : public engine::Component {
public:
    engine::Label* _comboRankFeedbackText = nullptr;
    CalvixFaceTexture _rainbowTexture;
    CalvixFaceTexture _orangeGradientTexture;

    const CalvixFaceTexture& RainbowTexture() const { return _rainbowTexture; }
    const CalvixFaceTexture& OrangeGradientTexture() const { return _orangeGradientTexture; }

    void SetTweens(engine::TweenManager* tweens) { _tweens = tweens; }
    // The label gets a copy of its face of its own, so that its texture changes touch no other label.
    void AssignCloneTextMaterialToText();
    const CalvixTextMaterial* Material() const { return _cloneTextMaterial.get(); }

    void ShowComboRankFeedbackTextWithColor(const std::string& comboRankFeedbackInfoText,
                                            Vector3 startPosition, engine::Color color, float moveOffsetY,
                                            bool isTimeIndependent);
    void ShowComboRankFeedbackTextWithAnimatedTexture(const std::string& comboRankFeedbackInfoText,
                                                      Vector3 startPosition, const CalvixFaceTexture& texture,
                                                      engine::Vector2 textureScale,
                                                      engine::Vector2 textureSpeed, float moveOffsetY,
                                                      bool isTimeIndependent);
    void HideComboRankFeedbackText();
    bool IsShown() const;

protected:
    void Start() override { AssignCloneTextMaterialToText(); }
    void LateUpdate() override;

private:
    void BeginShow(const std::string& text, Vector3 startPosition);
    void PlayShow(float moveOffsetY, bool isTimeIndependent);

    engine::TweenManager* _tweens = nullptr;
    engine::Sequence _comboRankFeedbackInformationTextSequence;
    std::shared_ptr<CalvixTextMaterial> _cloneTextMaterial;
    std::string _plainText;
    float _scroll = 0.0f;
    bool _scrollUnscaled = false;
};

// Sets the sprite and the sorting layer of a set of sprites at once (a coin of a gold fly-in).
class CollectItemController : public engine::Component {
public:
    std::vector<engine::SpriteRenderer*> _spriteRenderers;

    void SetFirstSpriteRendererSprite(const engine::Sprite& sprite);
    int GetSortingLayerID() const;
    std::string GetSortingLayerName() const;
    void SetSortingLayerID(int id);
    void SetSortingLayerName(const std::string& name);
};

// Warms the gameplay's effect pools before a game is prepared, so that the first explosions, merges,
// hammer hits and gold flights take pooled objects.
class GameplayPoolController : public engine::Component {
public:
    enum Kind {
        GreenExplodeParticle,
        PurpleExplodeParticle,
        RedExplodeParticle,
        BloodParticle,
        MergeParticle,
        ConfettiParticleFinish,
        ConfettiParticleDiamond,
        LaserEffectParticle,
        HammerHitParticle,
        CollectGoldItemMenu,
        CollectGoldItemStore,
        CollectGoldItemPiggyBank,
        KindCount
    };
    static int ActiveLaserCount;

    engine::GameObject* _poolContainer = nullptr;
    std::array<std::optional<engine::Template>, KindCount> _templates;

    engine::ObjectPool* Pool(Kind kind) const { return _pools[kind].get(); }
    bool IsWarmingUp() const { return _warmUp.IsRunning(); }

protected:
    void Awake() override;

private:
    engine::Routine WarmUp();
    std::array<std::unique_ptr<engine::ObjectPool>, KindCount> _pools;
    engine::RoutineHandle _warmUp;
};

// Builds the feedback label, hidden, on a screen canvas of its own under root.
ComboRankFeedbackTextController& BuildComboRankFeedbackText(engine::GameObject& root,
                                                            engine::TweenManager& tweens);

// Builds the pool controller with its templates under root; its warm-up starts at once.
GameplayPoolController& BuildGameplayPoolController(engine::GameObject& root);
} // namespace Assets::VornGames::Game::Scripts
