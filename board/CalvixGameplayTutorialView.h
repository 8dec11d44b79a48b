#pragma once

#include "board/CalvixGameplayTutorialController.h"

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Label;
class RectTransform;
class SpriteRenderer;
class TweenManager;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayBoardView;

// The tutorial's pictures: the dark veil over the board with the step's blocks lifted out of it, the
// pointing hand and the text panel above the board. The tutorial controller says what shows; this view
// plays the fades and the hand's loops on game time. The hand and the panel stand on a screen canvas
// above the HUD and the power-up blackout, placed every frame over the world points they follow.
class CalvixGameplayTutorialView : public engine::Component, public ICalvixTutorialPresenter {
public:
    // The sorting layer that lifts a block over the veil.
    static constexpr const char* LiftedLayer = "Tutorial";
    static constexpr int CanvasSortingOrder = 1010;
    static constexpr float HandRestScale = 0.6f;
    static constexpr float HandPressedScale = 0.3f;

    // Parts, wired by BuildTutorialView.
    engine::GameObject* _tutorialMaskTransform = nullptr;
    engine::GameObject* _tutorialHandTransform = nullptr;
    engine::RectTransform* _tutorialCanvasRectTransform = nullptr;
    engine::CanvasGroup* _tutorialCanvasCanvasGroup = nullptr;
    engine::CanvasGroup* _tutorialDescriptionCanvasGroup = nullptr;
    engine::Label* _tutorialTitleText = nullptr;
    engine::Label* _tutorialDescriptionText = nullptr;

    void Setup(CalvixGameplayBoardView& board, engine::Camera& camera, engine::TweenManager& tweens);

    // ICalvixTutorialPresenter
    void SetTutorialMaskStatus(bool status) override;
    void SetTutorialPanel(const std::string& title, const std::string& description,
                          engine::Vector2 anchoredPosition) override;
    void SetTutorialTexts(const std::string& title, const std::string& description) override;
    void StartTutorialCanvasShowSequence() override;
    void StartTutorialCanvasHideSequence(float delay) override;
    void ResetTutorialUI() override;
    void HideTutorialUI() override;
    void StartTutorialHandSequence(const std::vector<Vector3>& positions, float moveDuration) override;
    void StartTutorialClickHand(Vector3 position, float delay) override;
    void StartTutorialSwapHand(Vector3 first, Vector3 between, float delay) override;
    void StopTutorialHand() override;
    void ActivateBlockMask(CalvixBlockHandle block, bool active) override;
    void ResetSortingLayers(CalvixBlockHandle block) override;
    void ShowCrown(CalvixBlockHandle block) override;

    // What is on screen, for the screen's own checks.
    bool IsMaskShown() const;
    bool IsHandShown() const;
    bool IsPanelShown() const;
    float PanelAlpha() const;
    float DescriptionAlpha() const;
    float HandScale() const { return _handScale; }
    Vector3 HandWorldPosition() const { return _handWorld; }
    const std::string& Title() const;
    const std::string& Description() const;

protected:
    void LateUpdate() override;

private:
    void SetHandShown(bool shown);
    // The hand placed at a world point, at rest scale and hidden, its loop killed (completed when asked).
    void PlaceHand(Vector3 position, bool completeRunning);
    engine::Tween HandMoveTo(Vector3 position, float duration);
    engine::Tween HandScaleTo(float scale, float duration);
    // A press: to the pressed scale in 0.5 s and back in 0.5 s.
    void AppendPress(engine::Sequence& sequence);
    // Starts the endless loop built by build after delay (at once for no delay).
    void StartHandLoopAfter(float delay, std::function<void(engine::Sequence&)> build);
    engine::Tween PanelAlphaTo(engine::CanvasGroup* group, float alpha, float duration);
    void PlaceOverWorld();
    // The light around a lifted block fades in as it closes on the block, so that while it is large it
    // does not lighten the veil.
    void FadeBlockLights();

    CalvixGameplayBoardView* _board = nullptr;
    engine::Camera* _camera = nullptr;
    engine::TweenManager* _tweens = nullptr;
    engine::Sequence _tutorialCanvasShowSequence;
    engine::Sequence _tutorialCanvasHideSequence;
    engine::Sequence _tutorialHandSequence;
    Vector3 _handWorld;
    float _handScale = HandRestScale;
    engine::Vector2 _panelWorld;
    std::vector<CalvixBlockHandle> _lifted;
};

// Builds the tutorial's veil, hand and panel under root (the panel and hand on a screen canvas of their
// own); everything starts hidden.
CalvixGameplayTutorialView& BuildTutorialView(engine::GameObject& root, CalvixGameplayBoardView& board,
                                              engine::Camera& camera, engine::TweenManager& tweens);
} // namespace Assets::VornGames::Game::Scripts
