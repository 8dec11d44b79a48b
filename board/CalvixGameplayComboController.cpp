/*
 * Plays the show for a long merge: a label with the block count, edge lights, a screen shake and a
 * colour wave, chosen by the number of merged blocks. CheckForCombo moves this object to the
 * merged block, has InitializeVariables make fresh sequences and reset the texts, then calls the
 * parts that fill those sequences. HighestBlockUnlocked reuses the shake and the lights without
 * the label. Setup must run first, as it builds the objects being animated.
 */
#include "board/CalvixGameplayComboController.h"

#include "board/CalvixGameplayBlockController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/Renderer2D.h"
#include "framework/ui/IntendedOverlap.h"

namespace Assets::VornGames::Game::Scripts {
namespace {
using engine::Color;

// The light is created switched off and stays so until SideLights turns it on. Its sorting order
// of 30 lies between the merge particles' 20 and the texts' 40.
engine::SpriteRenderer& EdgeLight(engine::GameObject& parent, const char* name, float x, Color color) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    auto& light = object.AddComponent<engine::SpriteRenderer>();
    light.SetSprite(engine::Sprite::RoundedRect("combo-edge-light", 0.5f));
    light.Size = {0.5f, 14.0f};
    light.SetColor(color);
    light.SetSortingOrder(30);
    object.SetActive(false);
    return light;
}
} // namespace

void CalvixGameplayComboController::Setup(engine::TweenManager& tweens,
                                          std::function<int(const std::string&)> readInt,
                                          std::function<void(CalvixGameplayBlockController&)> colorWave) {
    _tweens = &tweens;
    _readInt = std::move(readInt);
    _colorWave = std::move(colorWave);

    engine::GameObject& root = GetGameObject();
    Assets::Scripts::Ui::AllowOverlap(root, "the combo show plays over the board");
    engine::GameObject& label = engine::GameObject::Create("ComboText", &root);
    comboText = &label.AddComponent<engine::TextRenderer>();
    comboText->Text = "COMBO";
    // A dark rim keeps the word readable on light and dark blocks alike.
    comboText->OutlineWidth = 0.06f;
    comboText->OutlineColor = {0.1f, 0.07f, 0.05f, 1.0f};
    comboText->FontSize = 0.7f;
    comboText->BoxSize = {4.0f, 1.0f};
    comboText->SetSortingOrder(40);
    label.SetActive(false);
    engine::GameObject& number = engine::GameObject::Create("BlockCount", &root);
    number.GetTransform().SetLocalPosition({0.0f, -0.8f, 0.0f});
    blockCountNumberText = &number.AddComponent<engine::TextRenderer>();
    blockCountNumberText->FontSize = 0.6f;
    blockCountNumberText->BoxSize = {2.0f, 1.0f};
    blockCountNumberText->SetSortingOrder(40);
    blockCountNumberObject = &number;
    number.SetActive(false);

    // The edge lights stay at the screen's sides while the label follows the merged block.
    engine::GameObject* lights =
        root.GetTransform().Parent() ? &root.GetTransform().Parent()->GetGameObject() : &root;
    // Without a parent the lights hang under this object instead, and then move with it.
    leftScreenLight = &EdgeLight(*lights, "LeftScreenLight", -5.0f, Color::FromBytes(255, 214, 102, 170));
    rightScreenLight = &EdgeLight(*lights, "RightScreenLight", 5.0f, Color::FromBytes(255, 140, 90, 170));

    screenShakeController = &GetGameObject().AddComponent<CalvixScreenShakeController>();
    screenShakeController->SetTweens(_tweens);
}

// Does nothing unless the animation setting reads 1. Counts up to 6 play no part, 7 and 8 play all
// four, 9 to 11 only the label and the shake, and from 12 on the lights join these two. So 8
// starts a colour wave and 9 does not.
void CalvixGameplayComboController::CheckForCombo(int comboCount, CalvixGameplayBlockController& block) {
    if (GetComboAnimationABStatus() != 1 || !_tweens)
        return;
    // From grid index 4 on, the show is pulled back by 2 units on that axis: a block at grid point
    // (4, 2) and world (1.5, 0.5) puts it at (-0.5, 0.5).
    Vector3 position = block.GetTransform().Position();
    if (block.BlockGridPoint.X >= 4)
        position.x -= 2.0f;
    if (block.BlockGridPoint.Y >= 4)
        position.y -= 2.0f;
    GetTransform().SetPosition(position);
    // Has to precede the parts below, because they add their tweens to the sequences made here.
    InitializeVariables(comboCount);

    if (comboCount <= 6) {
        _lastShow = "";
    } else if (comboCount <= 8) {
        _lastShow = "label lights shake wave";
        ComboTextAnimation(nullptr);
        SideLights();
        if (screenShakeController)
            screenShakeController->Shake();
        BoardColorWave(block);
    } else if (comboCount <= 11) {
        _lastShow = "label shake";
        ComboTextAnimation(nullptr);
        if (screenShakeController)
            screenShakeController->Shake();
    } else {
        _lastShow = "label shake lights";
        ComboTextAnimation(nullptr);
        if (screenShakeController)
            screenShakeController->Shake();
        SideLights();
    }
}

// Puts the texts at the start of their animation: the label turned, transparent and at scale 0,
// the number at scale 0. The links tie both sequences to this object's life, since the tweens hold
// plain pointers to its texts.
void CalvixGameplayComboController::InitializeVariables(int comboCount) {
    // A show still running keeps its own sequences; this one starts new ones.
    comboTextSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    lightSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    blockCountNumberText->Text = std::to_string(comboCount);
    engine::Transform& label = comboText->GetTransform();
    label.SetLocalEulerAngles({0.0f, 0.0f, comboRotationAngle});
    label.SetLocalScale(Vector3::Zero());
    comboText->TextColor = comboText->TextColor.WithAlpha(0.0f);
    blockCountNumberObject->GetTransform().SetLocalScale(Vector3::Zero());
}

void CalvixGameplayComboController::ComboTextAnimation(std::function<void()> action) {
    engine::Transform* label = &comboText->GetTransform();
    engine::Transform* number = &blockCountNumberObject->GetTransform();
    engine::TextRenderer* text = comboText;
    engine::GameObject* numberObject = blockCountNumberObject;
    label->GetGameObject().SetActive(true);
    numberObject->SetActive(true);
    auto scale = [this](engine::Transform* t, Vector3 to, float duration) {
        return _tweens->To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                                    to, duration);
    };
    // A reference and not a new sequence: the tweens go into the one InitializeVariables has just
    // made.
    engine::Sequence& s = comboTextSequence;
    // The three joined tweens start with this one, so turning, growing and fading in run together;
    // then come a hold of 1 s and the shrinking. With a turn of 0.3 s and a fade of 0.2 s, for
    // example, the whole takes 0.3 + 1.0 + 0.2 = 1.5 s.
    s.Append(_tweens
                 ->To<Vector3>([label] { return label->LocalEulerAngles(); },
                               [label](Vector3 e) { label->SetLocalEulerAngles(e); }, Vector3::Zero(),
                               comboRotationDuration)
                 .SetEase(comboRotationEase));
    s.Join(scale(label, Vector3::One(), comboFadeDuration).SetEase(comboFadeEase));
    s.Join(_tweens
               ->To<Color>([text] { return text->TextColor; }, [text](Color c) { text->TextColor = c; },
                           Color::White(), comboFadeDuration)
               .SetEase(comboFadeEase));
    s.Join(scale(number, Vector3::One(), comboFadeDuration).SetEase(comboFadeEase));
    s.AppendInterval(1.0);
    s.Append(scale(label, Vector3::Zero(), comboFadeDuration));
    s.Join(scale(number, Vector3::Zero(), comboFadeDuration));
    // The action is moved into the callback because it runs long after this method has returned;
    // it may be null, as it is in CheckForCombo.
    s.OnComplete([numberObject, action = std::move(action)] {
        numberObject->SetActive(false);
        if (action)
            action();
    });
}

// Adds to lightSequence, which the caller has to renew first. CheckForCombo does so through
// InitializeVariables, HighestBlockUnlocked by itself.
void CalvixGameplayComboController::SideLights() {
    engine::SpriteRenderer* left = leftScreenLight;
    engine::SpriteRenderer* right = rightScreenLight;
    left->GetGameObject().SetActive(true);
    right->GetGameObject().SetActive(true);
    // Has to be read before the alpha is cleared, or the fade would run from 0 to 0.
    const Color target = left->GetColor();
    left->SetColor(left->GetColor().WithAlpha(0.0f));
    right->SetColor(right->GetColor().WithAlpha(0.0f));
    auto fade = [this](engine::SpriteRenderer* light, Color to) {
        return _tweens->To<Color>([light] { return light->GetColor(); },
                                  [light](Color c) { light->SetColor(c); }, to, sideLightsFadeDuration);
    };
    lightSequence.Insert(0.0, fade(left, target));
    lightSequence.Insert(0.0, fade(right, target));
    // The lights stay on for 0.5 s after the fade-in and then go out at once: with a fade of 0.25
    // s, that is at 0.75 s.
    lightSequence.InsertCallback(sideLightsFadeDuration + 0.5, [left, right] {
        left->GetGameObject().SetActive(false);
        right->GetGameObject().SetActive(false);
    });
}

void CalvixGameplayComboController::CameraShake() {
    _lastShow = "shake";
    if (screenShakeController)
        screenShakeController->Shake();
}

// Plays whatever the animation setting says. If Setup has not built the lights, only the shake
// part is left.
void CalvixGameplayComboController::HighestBlockUnlocked() {
    CameraShake();
    if (!_tweens || !leftScreenLight || !rightScreenLight)
        return;
    _lastShow = "shake lights";
    // This route does not pass through InitializeVariables, so it needs a light sequence of its
    // own before SideLights adds to it.
    lightSequence = _tweens->CreateSequence().SetLink(GetGameObject().LifeToken());
    SideLights();
}

// If Setup was given no wave function, the rest of the show plays without the wave.
void CalvixGameplayComboController::BoardColorWave(CalvixGameplayBlockController& origin) {
    if (_colorWave)
        _colorWave(origin);
}
} // namespace Assets::VornGames::Game::Scripts
