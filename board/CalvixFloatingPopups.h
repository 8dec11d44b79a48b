#pragma once

#include "engine/Component.h"
#include "engine/ObjectPool.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Renderer2D;
class SpriteRenderer;
class TextRenderer;
class Transform;
class TweenManager;
} // namespace engine
namespace Assets::Scripts {
class ParticleSpawner;
}

namespace Assets::VornGames::Game::Scripts {
using Vector3 = engine::Vector3;

// The board's floating popups: pooled pictures that pop up over the board, play once and go back. Each
// draws as one group whose sorting order it remembers when it is made and gets back when it returns to
// its pool (with its parts back in place and its animation killed).
class CalvixMatchPopup : public engine::Component {
public:
    using Action = std::function<void()>;

    void SetTweens(engine::TweenManager* tweens) { _tweens = tweens; }
    // Every part of the group: each keeps its place within the group.
    void AddToSortingGroup(engine::Renderer2D* renderer);
    // Call once the parts are wired: the group's order as made.
    void RememberDefaultSortingOrder();
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    void IncreaseSortingOrder(int amount) { SetSortingOrder(_sortingOrder + amount); }
    // Back as made: parts in place, animation killed, default order.
    virtual void ResetMatchPopup();
    bool IsShowing() const;

protected:
    void OnDisable() override { ResetMatchPopup(); }
    engine::TweenManager& Tweens() const;
    engine::Tween ScaleTo(engine::Transform* t, float scale, float duration) const;
    // The show of the popup: unchanged when one runs; else the popup at scale 0 and a new sequence, whose
    // end runs onComplete and then forgets the sequence.
    engine::Sequence* BeginShow(Action onComplete);
    engine::Sequence& Show() { return _show; }

private:
    engine::TweenManager* _tweens = nullptr;
    std::vector<std::pair<engine::Renderer2D*, int>> _group; // renderer and its order within the group
    int _defaultSortingOrder = 0;
    int _sortingOrder = 0;
    engine::Sequence _show;
};

// The points of a merge, "+N" for a chain.
class CalvixScorePopupController : public CalvixMatchPopup {
public:
    struct Variant {
        float StartDelay;
        float ScaleUpDuration;
        engine::Ease ScaleUpEase;
        float AfterScaleUpInterval;
        float FadeOutDuration;
    };
    Variant V1{0.63f, 0.133f, engine::Ease::Linear, 0.35116f, 0.097f};
    Variant V2{0.6624f, 0.1294f, engine::Ease::Linear, 0.35116f, 0.097f};
    Variant V3{0.0f, 0.25f, engine::Ease::OutBack, 0.5f, 0.25f};

    engine::Transform* _scoreParentTransform = nullptr;
    engine::TextRenderer* _scoreText = nullptr;

    void InitializePopup(int score, int matchComboCount) { SetScoreText(score, matchComboCount); }
    void SetScoreText(int score, int matchComboCount);
    void SetScoreTextAlpha(float alpha);
    void SetScoreStatus(bool shown);
    // Replaces a fade still running.
    engine::Sequence StartChangeScoreTextAlphaSequence(float alpha, float duration, engine::Ease ease);
    engine::Sequence StartShowScoreV1Sequence(Action onComplete) {
        return StartShow(V1, std::move(onComplete));
    }
    engine::Sequence StartShowScoreV2Sequence(Action onComplete) {
        return StartShow(V2, std::move(onComplete));
    }
    engine::Sequence StartShowScoreV3Sequence(Action onComplete) {
        return StartShow(V3, std::move(onComplete));
    }
    void StopShowScoreSequence() { Show().Kill(); }
    void ResetMatchPopup() override;

private:
    engine::Sequence StartShow(const Variant& variant, Action onComplete);
    engine::Sequence _changeScoreTextAlphaSequence;
};

// The praise of a chain: "GOOD!" for 2, "GREAT!" for 3, "EXCELLENT!" for 4, "AMAZING!" for 5.
class CalvixReactionPopupController : public CalvixMatchPopup {
public:
    struct Variant {
        float StartDelay;
        float ScaleUpDuration;
        float AfterScaleUpInterval;
        float FadeOutDuration;
    };
    Variant V1{0.6786f, 0.291f, 0.17336f, 0.097f};
    Variant V2{0.0f, 0.25f, 0.5f, 0.25f};

    engine::Transform* _matchReactionParentTransform = nullptr;
    engine::TextRenderer* _matchReactionText = nullptr;
    engine::SpriteRenderer* _matchReactionBackground1 = nullptr;
    engine::SpriteRenderer* _matchReactionBackground2 = nullptr;
    // Good, great, excellent, amazing.
    std::array<engine::Sprite, 4> _backgroundSprites{};

    void InitializePopup(int matchCount) { PrepareMatchReactionText(matchCount); }
    // Counts without an entry leave the text and backgrounds as they are.
    void PrepareMatchReactionText(int matchCount);
    void SetMatchReactionText(const std::string& text);
    void SetMatchReactionBackground1Sprite(const engine::Sprite& sprite);
    void SetMatchReactionBackground2Sprite(const engine::Sprite& sprite);
    void SetMatchReactionTextAlpha(float alpha);
    void SetMatchReactionStatus(bool shown);
    void SetMatchReactionTextOutlineColor(engine::Color color);
    void SetMatchReactionBackground1Color(engine::Color color);
    void SetMatchReactionBackground2Color(engine::Color color);
    engine::Sequence StartChangeMatchReactionAlphaSequence(float alpha, float duration, engine::Ease ease);
    engine::Sequence StartShowReactionV1Sequence(Action onComplete) {
        return StartShow(V1, std::move(onComplete));
    }
    engine::Sequence StartShowReactionV2Sequence(Action onComplete) {
        return StartShow(V2, std::move(onComplete));
    }
    void StopShowReactionSequence() { Show().Kill(); }
    void ResetMatchPopup() override;

private:
    engine::Sequence StartShow(const Variant& variant, Action onComplete);
    engine::Sequence _changeScoreTextAlphaSequence;
};

// "x12 COMBO": the count of a combo with its "x".
class CalvixComboPopupController : public CalvixMatchPopup {
public:
    engine::Transform* _letterXTextParent = nullptr;
    engine::Transform* _comboTextParent = nullptr;
    engine::Transform* _comboCountTextParent = nullptr;
    std::vector<engine::TextRenderer*> _comboCountTexts;
    Vector3 _initialLetterXTextParentLocalPosition;
    float _letterXOffsetPerComboCountDigit = 0.3f;
    float _showPopupSequenceStartDelay = 0.163f;
    float _showPopupSequenceScaleUpDuration = 0.25f;
    float _showPopupSequenceAfterScaleUpInterval = 0.6f;
    float _showPopupSequenceScaleDownDuration = 0.166f;

    void RememberInitialPositions();
    void SetComboCountText(int comboCount);
    virtual engine::Sequence StartShowPopupSequence(Action onComplete);
    virtual void StopShowPopupSequence() { Show().Kill(); }
    void ResetMatchPopup() override;
};

// "NEW BEST SCORE!".
class CalvixBestScorePopupController : public CalvixMatchPopup {
public:
    engine::Transform* _contentParent = nullptr;
    std::array<engine::Transform*, 3> _textParents{};
    Vector3 _initialContentParentLocalPosition;

    void RememberInitialPositions();
    engine::Sequence StartShowPopupSequence(Action onComplete);
    void StopShowPopupSequence() { Show().Kill(); }
    void ResetMatchPopup() override;
};

// The pools of the floating popups and the best-score particle, each with its container, and the order
// step that puts every new popup over the one before.
class CalvixFloatingPopupsView : public engine::Component {
public:
    void Setup(engine::TweenManager& tweens);

    int _matchPopupIncreaseSortingOrderAmount = 0;

    CalvixScorePopupController* SpawnScorePopup(engine::Vector2 position);
    CalvixReactionPopupController* SpawnReactionPopup(engine::Vector2 position);
    CalvixComboPopupController* SpawnComboPopup(engine::Vector2 position);
    // Always in the middle over the board, whatever the position.
    CalvixBestScorePopupController* SpawnBestScorePopup(engine::Vector2 position);
    Assets::Scripts::ParticleSpawner* SpawnBestScorePopupParticle(engine::Vector2 position);

    void DespawnScorePopup(CalvixScorePopupController& popup);
    void DespawnReactionPopup(CalvixReactionPopupController& popup);
    void DespawnComboPopup(CalvixComboPopupController& popup);
    void DespawnBestScorePopup(CalvixBestScorePopupController& popup);
    void DespawnBestScoreParticle(Assets::Scripts::ParticleSpawner& particle);
    void DespawnScorePopups();
    void DespawnReactionPopups();
    void DespawnComboPopups();
    void DespawnBestScorePopups();
    // All four kinds back; the order step back to 0.
    void DespawnMatchPopups();
    void DespawnBestScoreParticles();

    std::size_t SpawnedPopupCount() const;
    std::size_t SpawnedParticleCount() const;

    // Parts, wired by BuildFloatingPopups: the score, reaction, combo and best-score pools.
    enum Kind { Score, Reaction, Combo, BestScore, KindCount };
    std::array<std::unique_ptr<engine::ObjectPool>, KindCount> _popupPools;
    std::array<engine::GameObject*, KindCount> _popupContainers{};
    std::unique_ptr<engine::ObjectPool> _bestScoreParticlePool;
    engine::GameObject* _bestScoreParticleContainer = nullptr;

private:
    template <class T> T* SpawnPopup(Kind kind, Vector3 position);
    void AfterPopupDespawn();

    engine::TweenManager* _tweens = nullptr;
};

// Builds the pools and their containers under root.
CalvixFloatingPopupsView& BuildFloatingPopups(engine::GameObject& root, engine::TweenManager& tweens);
} // namespace Assets::VornGames::Game::Scripts
