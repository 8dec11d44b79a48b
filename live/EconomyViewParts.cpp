/*
 * Holds the small pieces that the economy views share: click sound and error toast, icons, tweens,
 * particle effects and audio sources. The functions keep no state of their own. Builders add their
 * nodes or components to the object they are given, which then owns them, while the helpers that
 * take a handle do nothing once its target is gone. The tweens capture handles for the same
 * reason, since a view can disappear in the middle of an animation.
 */
#include "live/EconomyViewParts.h"

#include "framework/audio/AudioController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/InformationTextController.h"

namespace Assets::Scripts::EconomyView {

using VornGames::Common::Scripts::PowerUpTypes;

void PlayClickSound() {
    ControllerManager* registry = ControllerManager::Instance();
    // Either the registry or the audio controller may be absent, and then the click stays silent.
    if (AudioController* audio = registry != nullptr ? registry->AudioController.Get() : nullptr) {
        audio->PlayButtonClickSound();
    }
}

void ShowErrorToast(const engine::Handle<InformationTextController>& toast, const std::string& text) {
    if (InformationTextController* information = toast.Get()) {
        information->ShowInfoText(text, InformationTextTypes::Error, -80.0f, 30.0f, true);
    }
}

// Starts hidden, so a view has to show it when its wait begins. The returned handle is what the
// views store and switch on and off.
engine::Handle<engine::RectTransform> Preloader(engine::GameObject& parent, const Ui::Place& place) {
    auto& mark = Ui::Icon(parent, place, engine::IconShape::Gear, Ui::Palette::TextMuted);
    mark.GetGameObject().SetName("Preloader");
    mark.GetGameObject().SetActive(false);
    return mark.GetComponent<engine::RectTransform>();
}

void SetIconDimmed(const engine::Handle<engine::Image>& icon, bool dimmed) {
    if (engine::Image* image = icon.Get()) {
        engine::Color color = image->GetColor();
        // Only the alpha changes, so the icon keeps its tint. Dimmed is 160 of 255, about 0.63,
        // and undimmed is always full alpha, whatever the icon had before.
        color.a = dimmed ? 160.0f / 255.0f : 1.0f;
        image->SetColor(color);
    }
}

engine::Sprite PowerUpSprite(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::Type1:
        return engine::Sprite::Icon("hammer", engine::IconShape::Diamond);
    case PowerUpTypes::Type2:
        return engine::Sprite::Icon("swap", engine::IconShape::ArrowRight);
    case PowerUpTypes::Type3:
        return engine::Sprite::Icon("magnet", engine::IconShape::Ring);
    }
    // Reached only by a value outside the cases above, which gets a neutral star instead of no
    // picture.
    return engine::Sprite::Icon("power-up", engine::IconShape::Star);
}

// Sets position and scale at once without a tween, for instance to put a part where an animation
// is to start. It replaces the old scale rather than multiplying it.
void Place(engine::RectTransform& part, engine::Vector2 anchored, float scale) {
    part.SetAnchoredPosition(anchored);
    part.GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// Treats the scale as uniform: it reads x alone and writes the value to both x and y. A part
// scaled 0.5 by 2 would start from 0.5 and lose its stretch on the first step.
engine::Tween ScaleTo(engine::TweenManager& tweens, engine::RectTransform& part, float scale, double seconds,
                      engine::Ease ease) {
    // The tween may run on after the part is destroyed, so the getter then gives 0 and the setter
    // does nothing.
    engine::Handle<engine::RectTransform> target(&part);
    return tweens
        .To<float>([target] { return target ? target->GetTransform().LocalScale().x : 0.0f; },
                   [target](float s) {
                       if (auto* t = target.Get()) {
                           t->GetTransform().SetLocalScale({s, s, 1.0f});
                       }
                   },
                   scale, seconds)
        .SetEase(ease);
}

// Moves the anchored position, so the target is given in the same terms as in Place and not in
// world coordinates.
engine::Tween MoveTo(engine::TweenManager& tweens, engine::RectTransform& part, engine::Vector2 anchored,
                     double seconds, engine::Ease ease) {
    engine::Handle<engine::RectTransform> target(&part);
    return tweens
        .To<engine::Vector2>([target] { return target ? target->AnchoredPosition() : engine::Vector2{}; },
                             [target](engine::Vector2 p) {
                                 if (auto* t = target.Get()) {
                                     t->SetAnchoredPosition(p);
                                 }
                             },
                             anchored, seconds)
        .SetEase(ease);
}

engine::Tween FillTo(engine::TweenManager& tweens, engine::Image& image, float fill, double seconds,
                     engine::Ease ease) {
    // Held by handle as in the other tweens, so a bar destroyed while it fills does no harm to the
    // running tween.
    engine::Handle<engine::Image> target(&image);
    return tweens
        .To<float>([target] { return target ? target->FillAmount() : 0.0f; },
                   [target](float f) {
                       if (auto* t = target.Get()) {
                           t->SetFillAmount(f);
                       }
                   },
                   fill, seconds)
        .SetEase(ease);
}

// Covers the whole parent. Add it before the controls that should stay usable, if later siblings
// are to lie on top of it.
engine::Button& TapAnywhere(engine::GameObject& parent, std::function<void()> onClick) {
    auto& image = Ui::Node(parent, "TapArea", Ui::Place::Fill()).AddComponent<engine::Image>();
    // Fully transparent: the image is there to serve as the button's target graphic and must not
    // hide the view beneath.
    image.SetColor({0, 0, 0, 0});
    auto& button = image.GetGameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    button.OnClick.Add(std::move(onClick));
    return button;
}

// Only the number of pieces is left to the caller; the motion and the colours are fixed, so the
// effect looks alike in each view.
engine::UiParticleSystem& Confetti(engine::GameObject& parent, const Ui::Place& place, int count) {
    auto& confetti = Ui::Node(parent, "Confetti", place).AddComponent<engine::UiParticleSystem>();
    confetti.Burst = count;
    confetti.Duration = 0.5f;
    confetti.StartLifetime = 1.6f;
    confetti.StartSpeed = 900.0f;
    confetti.SetStartSize(26.0f);
    confetti.Gravity = 1100.0f;
    confetti.SpreadDegrees = 150.0f;
    confetti.StartColors = {Ui::Palette::Gold, Ui::Palette::Star, Ui::Palette::Danger, Ui::Palette::Secondary,
                            Ui::Palette::Primary};
    confetti.SetParticleSprite(engine::Sprite::Icon("confetti-bit", engine::IconShape::Diamond));
    return confetti;
}

engine::UiParticleSystem& Sparkles(engine::GameObject& parent, const Ui::Place& place, engine::Color color) {
    auto& sparkles = Ui::Node(parent, "Sparkles", place).AddComponent<engine::UiParticleSystem>();
    // Unlike the confetti and the flash, this effect is set to loop, so a view that no longer
    // wants it has to stop it.
    sparkles.Looping = true;
    sparkles.Burst = 4;
    sparkles.RateOverTime = 9.0f;
    sparkles.StartLifetime = 0.9f;
    sparkles.StartSpeed = 170.0f;
    sparkles.SetStartSize(22.0f);
    sparkles.StartColors = {color};
    sparkles.SetParticleSprite(engine::Sprite::Icon("sparkle", engine::IconShape::Star));
    return sparkles;
}

// Shorter and smaller than the confetti, and it sets no sprite of its own.
engine::UiParticleSystem& Flash(engine::GameObject& parent, const Ui::Place& place) {
    auto& flash = Ui::Node(parent, "Flash", place).AddComponent<engine::UiParticleSystem>();
    flash.Burst = 16;
    flash.Duration = 0.3f;
    flash.StartLifetime = 0.45f;
    flash.StartSpeed = 520.0f;
    flash.SetStartSize(18.0f);
    flash.StartColors = {Ui::Palette::Gold, Ui::Palette::Star};
    return flash;
}

void StopAndClear(const engine::Handle<engine::UiParticleSystem>& particles) {
    if (engine::UiParticleSystem* effect = particles.Get()) {
        effect->Stop(true, true);
    }
}

void Replay(const engine::Handle<engine::UiParticleSystem>& particles) {
    if (engine::UiParticleSystem* effect = particles.Get()) {
        // Stopped with the same arguments as in StopAndClear before it plays, so an effect that is
        // still running begins afresh.
        effect->Stop(true, true);
        effect->Play(true);
    }
}

// Each call adds one more audio source to the owner, so a view should call it once for each clip
// and keep the result for Play and Stop.
engine::AudioSource& Sound(engine::GameObject& owner, std::shared_ptr<const engine::AudioClip> clip) {
    auto& source = owner.AddComponent<engine::AudioSource>();
    source.Clip = std::move(clip);
    return source;
}

void Play(const engine::Handle<engine::AudioSource>& sound) {
    if (engine::AudioSource* source = sound.Get()) {
        source->Play();
    }
}

void Stop(const engine::Handle<engine::AudioSource>& sound) {
    if (engine::AudioSource* source = sound.Get()) {
        source->Stop();
    }
}

} // namespace Assets::Scripts::EconomyView
