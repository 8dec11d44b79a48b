#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleSystem.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/ui/Look.h"
#include "framework/ui/ViewLayout.h"

// Small pieces the economy's popups, pages and bars share.
namespace Assets::Scripts {
class InformationTextController;
}

namespace Assets::Scripts::EconomyView {

// The button click of the registry's audio controller.
void PlayClickSound();

// A failure told to the player: the error toast, starting at y = -80, rising by 30, on real time.
void ShowErrorToast(const engine::Handle<InformationTextController>& toast, const std::string& text);

// A spinner-like mark shown while a purchase or an advertisement is on its way (hidden at first).
engine::Handle<engine::RectTransform> Preloader(engine::GameObject& parent, const Ui::Place& place);

// Shows or hides the object of a component (nothing for a missing one).
template <class T> void SetShown(const engine::Handle<T>& part, bool shown) {
    if (T* target = part.Get()) {
        target->GetGameObject().SetActive(shown);
    }
}
inline void SetText(const engine::Handle<engine::Label>& label, std::string text) {
    if (engine::Label* target = label.Get()) {
        target->SetText(std::move(text));
    }
}
inline void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
    if (engine::Button* target = button.Get()) {
        target->SetInteractable(interactable);
    }
}
// A button's icon at full opacity when it can be pressed, at 160/255 when it cannot.
void SetIconDimmed(const engine::Handle<engine::Image>& icon, bool dimmed);

// The icon of a power-up.
engine::Sprite PowerUpSprite(VornGames::Common::Scripts::PowerUpTypes type);

// Scale and anchored position of a part, set at once and tweened.
void Place(engine::RectTransform& part, engine::Vector2 anchored, float scale);
engine::Tween ScaleTo(engine::TweenManager& tweens, engine::RectTransform& part, float scale, double seconds,
                      engine::Ease ease);
engine::Tween MoveTo(engine::TweenManager& tweens, engine::RectTransform& part, engine::Vector2 anchored,
                     double seconds, engine::Ease ease);
// An image's fill, tweened.
engine::Tween FillTo(engine::TweenManager& tweens, engine::Image& image, float fill, double seconds,
                     engine::Ease ease);

// A full-screen, see-through button that takes every tap on a page.
engine::Button& TapAnywhere(engine::GameObject& parent, std::function<void()> onClick);

// A burst of coloured bits that fly out of the place's centre and fall, for a celebration; it waits for
// its Play.
engine::UiParticleSystem& Confetti(engine::GameObject& parent, const Ui::Place& place, int count = 40);
// Small stars that glitter around a reward for as long as they play.
engine::UiParticleSystem& Sparkles(engine::GameObject& parent, const Ui::Place& place,
                                   engine::Color color = Ui::Palette::Star);
// A one-off ring of gold sparks, as a reward lands or is taken.
engine::UiParticleSystem& Flash(engine::GameObject& parent, const Ui::Place& place);
// Stops and clears an effect with its children, then plays it from the start (nothing for none).
void Replay(const engine::Handle<engine::UiParticleSystem>& particles);
void StopAndClear(const engine::Handle<engine::UiParticleSystem>& particles);

// A sound of a screen: an audio source on `owner` holding its generated clip, silent until played.
engine::AudioSource& Sound(engine::GameObject& owner, std::shared_ptr<const engine::AudioClip> clip);
void Play(const engine::Handle<engine::AudioSource>& sound);
void Stop(const engine::Handle<engine::AudioSource>& sound);

} // namespace Assets::Scripts::EconomyView
