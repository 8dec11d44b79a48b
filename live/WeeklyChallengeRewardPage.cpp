/*
 * Runs the claim of a weekly objective's reward as a chain of timed steps ending in the page's
 * close. ArrangePage stores the objectives and callbacks, spawns the current reward and starts the
 * opening sequence. The button press grants the claim first and animates afterwards, then
 * AfterClaim swaps in the next objective's reward or closes. The steps share one reward widget,
 * one canvas group and one label, so each step resets what the one before it left behind. Whatever
 * path is taken, the end is Close, which acts once.
 */
#include "live/WeeklyChallengeRewardPage.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "live/EconomyViewParts.h"
#include "live/WeeklyChallengeArgs.h"
#include "live/WeeklyChallengeController.h"
#include "live/WeeklyChallengeRewardUI.h"
#include "player/PowerUpController.h"

namespace Assets::Scripts {

using engine::Vector2;
using engine::Vector3;

// Without a registry both controller handles stay empty, and SpawnRewardUI then passes null
// controllers on.
void WeeklyChallengeRewardPage::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _weeklyChallengeController = registry->WeeklyChallengeController;
        _powerUpController = registry->PowerUpController;
    }
}

void WeeklyChallengeRewardPage::OnDestroy() {
    // Must be set before the kills below. Completing the claim sequence would otherwise run
    // AfterClaim, which spawns a new widget on a page that is going away.
    _isDestroyed = true;
    _pageOpenSequence.Kill(true);
    _claimSequence.Kill(true);
    _showNewRewardSequence.Kill(false);
}

// Expects a non-null pageArgs. Arguments of another type still supply the close callback, but then
// no objective or claim callback is taken from them.
void WeeklyChallengeRewardPage::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    _onClose = pageArgs->OnPageClose;
    if (auto args = std::dynamic_pointer_cast<PageArgs::WeeklyChallengeRewardPageArgs>(pageArgs)) {
        _currentWeeklyChallengeObjective = args->CurrentWeeklyChallengeObjective;
        _nextWeeklyChallengeObjective = args->NextWeeklyChallengeObjective;
        _onClaim = args->OnClaim;
    }
    ArrangeAppropriateUI();
    // Comes after the widget is spawned, because the opening sequence centres whatever RewardRect
    // finds.
    StartPageOpenSequence();
}

void WeeklyChallengeRewardPage::ArrangeAppropriateUI() {
    DespawnRewardUI();
    if (_currentWeeklyChallengeObjective)
        SpawnRewardUI(_currentWeeklyChallengeObjective->Reward);
}

// Overwrites the handle without destroying an earlier widget, so callers run DespawnRewardUI
// first. When there is no slot or no widget comes back, the handle stays empty and RewardRect
// reports null, which callers take as nothing to animate.
void WeeklyChallengeRewardPage::SpawnRewardUI(
    const VornGames::Common::Scripts::WeeklyChallengeReward& reward) {
    if (!_rewardParent)
        return;
    if (engine::GameObject* widget = SpawnWeeklyChallengeRewardUI(
            *_rewardParent, reward, {300, 300}, _weeklyChallengeController.Get(), _powerUpController.Get()))
        _rewardUI = engine::Handle<engine::GameObject>(widget);
}

void WeeklyChallengeRewardPage::DespawnRewardUI() {
    if (engine::GameObject* widget = _rewardUI.Get())
        engine::Destroy(*widget);
    // Cleared at once, so RewardRect returns null until the next spawn and no later step picks up
    // the old widget.
    _rewardUI = {};
}

engine::RectTransform* WeeklyChallengeRewardPage::RewardRect() const {
    engine::GameObject* widget = _rewardUI.Get();
    return widget != nullptr ? widget->GetComponent<engine::RectTransform>() : nullptr;
}

void WeeklyChallengeRewardPage::StartPageOpenSequence() {
    _pageOpenSequence.Kill();
    engine::Label* label = _tapToClaimText.Get();
    if (label != nullptr)
        label->SetAlpha(0.0f);
    if (engine::CanvasGroup* group = _rewardParentCanvasGroup.Get())
        group->SetAlpha(1.0f);
    if (engine::RectTransform* rect = RewardRect())
        rect->SetAnchoredPosition({0, 0});
    for (const auto* effect :
         {&_rewardSparklesParticle, &_showCurrentRewardParticle, &_claimParticle, &_showNewRewardParticle})
        EconomyView::StopAndClear(*effect);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _pageOpenSequence = tweens.CreateSequence();
    // Captures copies of the particle handles rather than the page, so the callback needs nothing
    // from the page itself.
    _pageOpenSequence.InsertCallback(
        kOpenStart, [sparkles = _rewardSparklesParticle, shown = _showCurrentRewardParticle] {
            EconomyView::Replay(sparkles);
            EconomyView::Replay(shown);
        });
    if (label != nullptr) {
        // The tween lambdas hold a handle and test it at every step, since the label can be
        // destroyed while the tween still runs.
        engine::Handle<engine::Label> text(label);
        _pageOpenSequence.Insert(kOpenStart, tweens
                                                 .To<float>([text] { return text ? text->GetAlpha() : 0.0f; },
                                                            [text](float a) {
                                                                if (text)
                                                                    text->SetAlpha(a);
                                                            },
                                                            1.0f, kLabelFadeIn)
                                                 .SetEase(engine::Ease::OutSine));
        _pageOpenSequence.Insert(
            kOpenStart,
            tweens
                .Punch<Vector3>([text] { return text ? text->GetTransform().LocalScale() : Vector3::One(); },
                                [text](Vector3 s) {
                                    if (text)
                                        text->GetTransform().SetLocalScale(s);
                                },
                                {0.05f, 0.05f, 0.05f}, kLabelPunch, 1, 1.0f)
                .SetEase(engine::Ease::OutSine));
    }
    _pageOpenSequence.SetLink(LifeToken());
}

void WeeklyChallengeRewardPage::OnNextButtonClicked() {
    // Only the first press counts: the claim is granted once, whatever follows.
    if (_isClaimed)
        return;
    // Nothing resets this flag, so one page instance grants at most one claim.
    _isClaimed = true;
    PlayClickButtonAudio();
    if (_canvasGroup)
        _canvasGroup->SetInteractable(false);
    if (_nextButton)
        _nextButton->SetInteractable(false);
    // The claim is granted before any animation, so closing the page halfway through cannot lose
    // it. A missing callback or objective skips the grant, but the page still goes on to close.
    if (_onClaim && _currentWeeklyChallengeObjective)
        _onClaim(*_currentWeeklyChallengeObjective);
    // The opening tweens write the label's alpha too. Left running after an early press, they
    // would compete with the claim's fade-out.
    StopPageOpenSequence();
    if (RewardRect() == nullptr) {
        // Nothing to animate: the page must still close and hand back to its opener.
        CloseAfterDelay();
        return;
    }
    StartClaimSequence([this] { AfterClaim(); });
}

// Needs a reward widget: rect is used unchecked, and OnNextButtonClicked tests RewardRect before
// calling. All tweens start together; the label is gone after 0.25 s, while the fade and the rise
// of 55 units end at 0.35 s, which is when onComplete runs.
void WeeklyChallengeRewardPage::StartClaimSequence(std::function<void()> onComplete) {
    _claimSequence.Kill();
    engine::Label* label = _tapToClaimText.Get();
    if (label != nullptr)
        label->SetAlpha(1.0f);
    engine::CanvasGroup* group = _rewardParentCanvasGroup.Get();
    if (group != nullptr)
        group->SetAlpha(1.0f);
    engine::RectTransform* rect = RewardRect();
    rect->SetAnchoredPosition({0, 0});
    EconomyView::StopAndClear(_claimParticle);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    _claimSequence = tweens.CreateSequence();
    _claimSequence.InsertCallback(0.0, [sparkles = _rewardSparklesParticle, claim = _claimParticle] {
        if (engine::UiParticleSystem* effect = sparkles.Get())
            effect->Stop(true, false);
        EconomyView::Replay(claim);
    });
    if (label != nullptr) {
        engine::Handle<engine::Label> text(label);
        _claimSequence.Insert(0.0, tweens
                                       .To<float>([text] { return text ? text->GetAlpha() : 0.0f; },
                                                  [text](float a) {
                                                      if (text)
                                                          text->SetAlpha(a);
                                                  },
                                                  0.0f, 0.25)
                                       .SetEase(engine::Ease::InSine));
    }
    if (group != nullptr) {
        engine::Handle<engine::CanvasGroup> fade(group);
        _claimSequence.Insert(0.0, tweens
                                       .To<float>([fade] { return fade ? fade->Alpha() : 0.0f; },
                                                  [fade](float a) {
                                                      if (fade)
                                                          fade->SetAlpha(a);
                                                  },
                                                  0.0f, kClaimDuration)
                                       .SetEase(engine::Ease::InSine));
    }
    engine::Handle<engine::RectTransform> moved(rect);
    _claimSequence.Insert(0.0,
                          tweens
                              .To<float>([moved] { return moved ? moved->AnchoredPosition().y : 0.0f; },
                                         [moved](float y) {
                                             // Only y is animated; x is read afresh at each step,
                                             // so it keeps its current value.
                                             if (moved)
                                                 moved->SetAnchoredPosition({moved->AnchoredPosition().x, y});
                                         },
                                         kClaimRise, kClaimDuration)
                              .SetEase(engine::Ease::InSine));
    // OnDestroy completes this sequence early, and the flag keeps that completion from calling
    // back into the page.
    _claimSequence.OnComplete([this, onComplete = std::move(onComplete)] {
        if (!_isDestroyed)
            onComplete();
    });
    _claimSequence.SetLink(LifeToken());
}

// Runs once the old reward has faded out. With no next objective, or none that yields a widget,
// the page closes about 0.35 + 1.2 = 1.55 s after the press. Otherwise the next reward is shown
// first.
void WeeklyChallengeRewardPage::AfterClaim() {
    DespawnRewardUI();
    if (!_nextWeeklyChallengeObjective) {
        CloseAfterDelay();
        return;
    }
    SpawnRewardUI(_nextWeeklyChallengeObjective->Reward);
    if (RewardRect() == nullptr) {
        CloseAfterDelay();
        return;
    }
    StartShowNewRewardSequence([this] { Close(); });
}

// Needs a reward widget, which AfterClaim checks. The effects play at 0.25 s, the reward appears
// at 0.55 s and settles by 0.8 s, and the 1.75 s hold brings onComplete to 2.55 s.
void WeeklyChallengeRewardPage::StartShowNewRewardSequence(std::function<void()> onComplete) {
    _showNewRewardSequence.Kill();
    // The claim faded the whole slot to zero, so a new widget inside it would stay invisible
    // without this.
    if (engine::CanvasGroup* group = _rewardParentCanvasGroup.Get())
        group->SetAlpha(1.0f);
    engine::RectTransform* rect = RewardRect();
    rect->SetAnchoredPosition({0, 0});
    // Zero scale hides the reward until 0.55 s, when it jumps to 1.1 and then eases back to 1.
    rect->GetTransform().SetLocalScale({0, 0, 0});
    EconomyView::StopAndClear(_showNewRewardParticle);
    EconomyView::StopAndClear(_rewardSparklesParticle);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Handle<engine::RectTransform> shown(rect);
    _showNewRewardSequence = tweens.CreateSequence();
    _showNewRewardSequence.InsertCallback(
        kNewRewardParticlesAt, [sparkles = _rewardSparklesParticle, popped = _showNewRewardParticle] {
            EconomyView::Replay(sparkles);
            EconomyView::Replay(popped);
        });
    _showNewRewardSequence.InsertCallback(kNewRewardScaleAt, [shown] {
        if (shown)
            shown->GetTransform().SetLocalScale({1.1f, 1.1f, 1.1f});
    });
    _showNewRewardSequence.Insert(
        kNewRewardScaleAt,
        tweens
            .To<Vector3>([shown] { return shown ? shown->GetTransform().LocalScale() : Vector3::One(); },
                         [shown](Vector3 s) {
                             if (shown)
                                 shown->GetTransform().SetLocalScale(s);
                         },
                         Vector3::One(), kNewRewardScale)
            .SetEase(engine::Ease::OutQuad));
    // Appended at the end of the timeline, so the hold counts from the end of the scale tween, not
    // from the start.
    _showNewRewardSequence.AppendInterval(kNewRewardHold);
    _showNewRewardSequence.OnComplete([this, onComplete = std::move(onComplete)] {
        if (!_isDestroyed)
            onComplete();
    });
    // Tied to the reward widget's life, unlike the other two sequences, which are tied to the
    // page's.
    _showNewRewardSequence.SetLink(rect->GetGameObject().LifeToken());
}

void WeeklyChallengeRewardPage::StopPageOpenSequence() {
    _pageOpenSequence.Kill();
    _pageOpenSequence = {};
}

// AfterClaim hangs on this sequence completing, so whoever stops it midway takes over moving the
// page on.
void WeeklyChallengeRewardPage::StopClaimSequence() {
    _claimSequence.Kill();
    _claimSequence = {};
}

void WeeklyChallengeRewardPage::StopShowNewRewardSequence() {
    _showNewRewardSequence.Kill();
    _showNewRewardSequence = {};
}

// Stands in for the missing animation, leaving 1.2 s between the claim and the close.
void WeeklyChallengeRewardPage::CloseAfterDelay() {
    StartRoutine(InvokeActionAfterGivenTime(static_cast<float>(kCloseDelay), [this] { Close(); }));
}

void WeeklyChallengeRewardPage::Close() {
    if (_isClosing)
        return;
    // Set before ClosePage, so a second call, even one made during closing, does not pass _onClose
    // on again.
    _isClosing = true;
    ClosePage(true, _onClose);
}

engine::Template WeeklyChallengeRewardPageTemplate() {
    return {
        "WeeklyChallengeRewardPage", [](engine::GameObject& root) {
            auto& page = MakeViewRoot<WeeklyChallengeRewardPage>(root);
            auto& frame = Ui::PageFrame(root, "Weekly reward").GetGameObject();
            Ui::Icon(frame, Ui::Place::Center({620, 620}, {0, 120}), engine::IconShape::Star,
                     Ui::Hex(0xFFE97A, 0.18f));
            page._rewardSparklesParticle =
                &EconomyView::Sparkles(frame, Ui::Place::Center({40, 40}, {0, 120}));
            page._showCurrentRewardParticle =
                &EconomyView::Flash(frame, Ui::Place::Center({40, 40}, {0, 120}));
            page._showNewRewardParticle = &EconomyView::Flash(frame, Ui::Place::Center({40, 40}, {0, 120}));
            // The slot is centred at y 120, like the sparkles and flashes. The claim burst sits at
            // 175 because the reward rises by kClaimRise, 120 + 55, so a change to either number
            // should be carried over to the burst.
            auto& slot = Ui::Node(frame, "RewardSlot", Ui::Place::Center({320, 320}, {0, 120}));
            page._rewardParent = engine::Handle<engine::GameObject>(&slot);
            page._rewardParentCanvasGroup =
                engine::Handle<engine::CanvasGroup>(&slot.AddComponent<engine::CanvasGroup>());
            // The claim's burst rises with the reward, over it.
            page._claimParticle = &EconomyView::Confetti(frame, Ui::Place::Center({40, 40}, {0, 175}), 30);
            page._tapToClaimText = engine::Handle<engine::Label>(&Ui::Text(
                frame, Ui::Place::Center({800, 100}, {0, -200}), "Tap to claim!", Ui::TextStyle::Heading()));
            page._nextButton = engine::Handle<engine::Button>(
                &Ui::TextButton(frame, Ui::Place::Bottom({560, 170}, 260), "Claim", Ui::ButtonStyle::Primary,
                                [&page] { page.OnNextButtonClicked(); }));
        }};
}

} // namespace Assets::Scripts
