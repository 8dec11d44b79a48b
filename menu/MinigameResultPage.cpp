/*
 * Lays out the result of a finished minigame, plays its timeline and carries the claimed gold on
 * to the next scene. ArrangePage copies the record into members, applies one of two looks and
 * starts the sequence, whose completion enables the claim buttons. A claim disables them, calls
 * the opener back, sends the gold to the bar and moves on after a short wait; the doubled claim
 * normally needs a rewarded video first. Delayed callbacks hold a handle to the page and look it
 * up again, as the page may be gone by then.
 */
#include "menu/MinigameResultPage.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/GoldIcon.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "gameplay_popups/GameResultPages.h"
#include "live/EconomyViewParts.h"
#include "menu/LeaderboardRules.h"
#include "menu/MinigameResultArgs.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"

namespace Assets::Scripts {

using VornGames::Game::Scripts::GameResultCountUpDuration;

namespace {
// Passes null through, so a missing part can be handed on to SetShown or SetScale without a test
// at each call.
engine::GameObject* ObjectOf(engine::Component* part) {
    return part ? &part->GetGameObject() : nullptr;
}
void SetAlpha(const engine::Handle<engine::Label>& label, float alpha) {
    if (engine::Label* l = label.Get()) {
        l->SetAlpha(alpha);
    }
}
// Scale 0 makes an object invisible while it stays active, which is how the sequence hides the
// parts that pop in later.
void SetScale(engine::GameObject* object, float scale) {
    if (object != nullptr) {
        object->GetTransform().SetLocalScale({scale, scale, scale});
    }
}
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}
// Takes any component and moves the RectTransform on its object, so labels and RectTransforms go
// through the same call.
void SetPosition(engine::Component* part, engine::Vector2 position) {
    if (part != nullptr) {
        if (auto* rect = part->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(position);
        }
    }
}
// The tween holds a handle, not the reference, so a step that runs after the object is destroyed
// does nothing. OutBack runs past 1 and settles back; a larger overshoot makes that swing wider.
engine::Tween ScaleUp(engine::TweenManager& tweens, engine::GameObject& object, double seconds,
                      float overshoot = engine::kDefaultBackOvershoot) {
    engine::Handle<engine::GameObject> handle(&object);
    return tweens
        .FromTo<float>(
            [handle](float s) {
                if (auto* o = handle.Get()) {
                    o->GetTransform().SetLocalScale({s, s, s});
                }
            },
            0.0f, 1.0f, seconds)
        .SetEase(engine::Ease::OutBack, overshoot);
}
// Alpha rises evenly from 0 to 1: with a duration of 0.5 seconds the label is half visible after
// 0.25.
engine::Tween FadeIn(engine::TweenManager& tweens, engine::Label& label, double seconds) {
    engine::Handle<engine::Label> handle(&label);
    return tweens
        .FromTo<float>(
            [handle](float a) {
                if (auto* l = handle.Get()) {
                    l->SetAlpha(a);
                }
            },
            0.0f, 1.0f, seconds)
        .SetEase(engine::Ease::Linear);
}
engine::Tween CountUp(engine::TweenManager& tweens, engine::Label& label, int to, float multiplier,
                      int interval) {
    engine::Handle<engine::Label> handle(&label);
    return tweens
        .FromTo<float>(
            [handle](float v) {
                if (auto* l = handle.Get()) {
                    l->SetText(std::to_string(static_cast<int>(v)));
                }
            },
            0.0f, static_cast<float>(to), GameResultCountUpDuration(to, multiplier, interval))
        .SetEase(engine::Ease::Linear);
}
} // namespace

// Without a registry the four handles stay empty, which is why the methods below test them before
// use.
void MinigameResultPageAB::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _analyticsController = registry->AnalyticsController;
        _sceneLoadingController = registry->SceneLoadingController;
        _advertisementController = registry->AdvertisementController;
    }
}

// The routines run member functions of this page, so they must not outlive it. The sequence is
// killed here, not completed as in StopMinigameResultSequence, because nothing is left to show.
void MinigameResultPageAB::OnDestroy() {
    StopAdCheckCoroutine();
    StopRoutine(_moveOn);
    _minigameResultSequence.Kill();
}

// The order matters: the amounts are set before the texts that show them, and the look is applied
// before the sequence, which then overwrites some texts, alphas and scales with its starting
// values.
void MinigameResultPageAB::ArrangePage(const std::shared_ptr<PageArgs>& pageArgs) {
    // The cast gives null for a record of another type. The members then keep the values they had,
    // and the page is arranged from those.
    if (auto args = std::dynamic_pointer_cast<PageArgs::MinigameResultPageABArgs>(pageArgs)) {
        _currentScore = args->CurrentScore;
        _earnedGoldAmount = args->EarnedGoldAmount;
        _isAllTimeHighscorePassed = args->IsAllTimeHighscorePassed;
        _goldBarUI = args->GoldBarUI;
        _onClaimX1 = args->OnClaimX1;
        _onClaimX2 = args->OnClaimX2;
    } else {
        engine::Console::LogError("[MinigameResultPageAB] -> arranged with a record of another kind");
    }
    _onClose = pageArgs->OnPageClose;
    // The best score comes from the player's data, not from the record. Without a user controller
    // it is 0, and the count up to it is skipped.
    _allTimeHighscore = _userController ? _userController->GetAllTimeMinigameLeaderboardHighScore() : 0;
    // The total is what the doubled claim shows and flies to the bar; the extra decides whether a
    // click on it asks for a video.
    const LeaderboardRules::DoubledGold doubled = LeaderboardRules::DoubleGold(_earnedGoldAmount);
    _earnedGoldAmountX2 = doubled.total;
    _earnedGoldAmountDiff = doubled.extra;

    SetGoldBarUIStatus(true);
    // The bar starts below the stored gold by the earned amount, so the flying gold has something
    // to add: with 500 stored and 40 earned it shows 460. With 30 stored and 40 earned, max gives
    // 0 instead of -10.
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        const int gold = _userController ? _userController->GetGold() : 0;
        bar->SetGoldText(std::max(0, gold - _earnedGoldAmount));
    }
    EconomyView::SetText(_claimX1GoldAmountText, std::to_string(_earnedGoldAmount));
    EconomyView::SetText(_claimX2GoldAmountText, std::to_string(_earnedGoldAmountX2));
    EconomyView::SetText(_scoreText, std::to_string(_currentScore));
    EconomyView::SetText(_highScoreText, std::to_string(_allTimeHighscore));
    ApplyLook(_isAllTimeHighscorePassed ? _bestScoreUI : _gameOverUI);
    StartMinigameResultSequence();
}

// Positions, texts and colours come from the look, but the background is picked by
// _isAllTimeHighscorePassed, so the caller must pass the look that matches that flag.
void MinigameResultPageAB::ApplyLook(const MinigameResultPageLook& look) {
    SetShown(ObjectOf(_crownImage.Get()), look.CrownShown);
    // One switch serves the score and its header, so neither is left standing alone.
    SetShown(ObjectOf(_scoreText.Get()), look.ScoreShown);
    SetShown(ObjectOf(_scoreHeaderText.Get()), look.ScoreShown);
    SetShown(ObjectOf(_confettiParticleSystem.Get()), look.ConfettiShown);
    if (engine::Image* background = _backgroundImage.Get()) {
        background->SetSprite(_isAllTimeHighscorePassed ? _bestScoreBackgroundSprite
                                                        : _gameOverBackgroundSprite);
    }
    if (engine::Label* high = _highScoreText.Get()) {
        high->SetFontSize(look.HighScoreMaxFontSize);
        high->SetColor(look.HighScoreColor);
    }
    if (engine::Label* title = _titleText.Get()) {
        title->SetText(look.TitleString);
        // The label draws one colour: the top of the gradient.
        title->SetColor(look.TitleGradientTop);
    }
    SetPosition(_crownImage.Get(), look.CrownPosition);
    SetPosition(_titleText.Get(), look.TitlePosition);
    SetPosition(_scoreHeaderText.Get(), look.ScoreHeaderPosition);
    SetPosition(_scoreText.Get(), look.ScorePosition);
    SetPosition(_highScoreHeaderText.Get(), look.HighScoreHeaderPosition);
    SetPosition(_highScoreText.Get(), look.HighScorePosition);
    SetPosition(_claimX1ButtonRectTransform.Get(), look.ClaimX1ButtonPosition);
    SetPosition(_claimX2ButtonRectTransform.Get(), look.ClaimX2ButtonPosition);
}

void MinigameResultPageAB::StartMinigameResultSequence() {
    // Has to come before the buttons are disabled: completing an older sequence may run its
    // OnComplete, which enables both of them.
    StopMinigameResultSequence();
    engine::TweenManager& tweens = GetRuntime().Tweens();
    SetClaimX1ButtonInteractableStatus(false);
    SetClaimX2ButtonInteractableStatus(false);
    SetScale(ObjectOf(_claimX1Button.Get()), 0.0f);
    SetScale(ObjectOf(_claimX2Button.Get()), 0.0f);
    engine::Sequence sequence = tweens.CreateSequence();
    if (!_isAllTimeHighscorePassed) {
        EconomyView::SetText(_scoreText, "0");
        EconomyView::SetText(_highScoreText, std::to_string(_allTimeHighscore));
        // The score label is left out of this list because it appears by scale, not by fading; it
        // therefore needs alpha 1 together with scale 0.
        for (const auto* label : {&_titleText, &_scoreHeaderText, &_highScoreHeaderText, &_highScoreText}) {
            SetAlpha(*label, 0.0f);
        }
        SetAlpha(_scoreText, 1.0f);
        SetScale(ObjectOf(_scoreText.Get()), 0.0f);
        for (const auto* label : {&_titleText, &_scoreHeaderText, &_highScoreHeaderText, &_highScoreText}) {
            if (engine::Label* l = label->Get()) {
                sequence.Insert(0.0, FadeIn(tweens, *l, _gameOverSequenceTextsFadeInDuration));
            }
        }
        if (engine::Label* score = _scoreText.Get()) {
            sequence.Insert(
                _gameOverSequenceScoreTextScaleUpPosition,
                ScaleUp(tweens, score->GetGameObject(), _gameOverSequenceScoreTextScaleUpDuration));
            // With a score of 0 the label already reads "0", so there is nothing to count.
            if (_currentScore > 0) {
                sequence.Insert(
                    _gameOverSequenceScoreCountPosition,
                    CountUp(tweens, *score, _currentScore, _countDurationMultiplier, _countInterval));
            }
        }
    } else {
        EconomyView::SetText(_highScoreText, "0");
        // Of these four labels only the title is faded in below; the other three stay at alpha 0
        // in this look.
        for (const auto* label : {&_titleText, &_scoreHeaderText, &_scoreText, &_highScoreHeaderText}) {
            SetAlpha(*label, 0.0f);
        }
        SetAlpha(_highScoreText, 1.0f);
        SetScale(ObjectOf(_crownImage.Get()), 0.0f);
        SetScale(ObjectOf(_highScoreText.Get()), 0.0f);
        if (engine::RectTransform* crown = _crownImage.Get()) {
            sequence.Insert(_bestScoreSequenceCrownScaleUpPosition,
                            ScaleUp(tweens, crown->GetGameObject(), _bestScoreSequenceCrownScaleUpDuration,
                                    _bestScoreSequenceCrownScaleUpEaseOvershoot));
        }
        // The lambda keeps its own copies of the two handles, so it does not reach into the page
        // when it fires.
        sequence.InsertCallback(_bestScoreSequenceConfettiPosition,
                                [confetti = _confettiParticleSystem, sound = _confettiParticleAudioSource] {
                                    EconomyView::Replay(confetti);
                                    EconomyView::Play(sound);
                                });
        if (engine::Label* title = _titleText.Get()) {
            sequence.Insert(_bestScoreSequenceTitleFadeInPosition,
                            FadeIn(tweens, *title, _bestScoreSequenceTitleFadeInDuration));
        }
        if (engine::Label* high = _highScoreText.Get()) {
            sequence.Insert(
                _bestScoreSequenceHighScoreTextScaleUpPosition,
                ScaleUp(tweens, high->GetGameObject(), _bestScoreSequenceHighScoreTextScaleUpDuration));
            // Counts to the stored best score, not to the score handed over in the record; a best
            // of 0 is already on the label.
            if (_allTimeHighscore > 0) {
                sequence.Insert(
                    _bestScoreSequenceBestScoreCountPosition,
                    CountUp(tweens, *high, _allTimeHighscore, _countDurationMultiplier, _countInterval));
            }
        }
    }
    // The doubled claim pops in first, the plain one after it.
    for (engine::Button* button : {_claimX2Button.Get(), _claimX1Button.Get()}) {
        // Appended steps follow everything inserted so far. In a game over with score 0 the last
        // text tween ends at 0.505 seconds, so the doubled claim grows from 0.705 to 0.905 and the
        // plain one from 1.105 to 1.305. A missing button still takes up its interval.
        sequence.AppendInterval(_claimButtonIntervalBefore);
        if (button != nullptr) {
            sequence.Append(ScaleUp(tweens, button->GetGameObject(), _claimButtonScaleUpDuration));
        }
    }
    engine::Handle<MinigameResultPageAB> self(this);
    // The claims stay disabled until the whole timeline has run, so gold cannot be claimed while
    // the amounts are still counting.
    sequence.OnComplete([self] {
        if (auto* page = self.Get()) {
            page->SetClaimX1ButtonInteractableStatus(true);
            page->SetClaimX2ButtonInteractableStatus(true);
        }
    });
    // Ties the sequence to the life of the page's object, in addition to the Kill in OnDestroy.
    sequence.SetLink(GetGameObject().LifeToken());
    _minigameResultSequence = sequence;
}

// A running sequence is completed, not cut off, so its parts end in their final state instead of
// half faded or half scaled. The member is then emptied in either case.
void MinigameResultPageAB::StopMinigameResultSequence() {
    if (_minigameResultSequence.IsAlive()) {
        _minigameResultSequence.Complete();
    }
    _minigameResultSequence = {};
}

// Switches the doubled claim together with its video icon. SetClaimX2ButtonInteractableStatus
// leaves the icon as it was, so an icon dimmed here has to be restored here too.
void MinigameResultPageAB::SetAdButtonInteractableStatus(bool status) {
    SetClaimX2ButtonInteractableStatus(status);
    EconomyView::SetIconDimmed(_claimX2RewardedImage, !status);
}
void MinigameResultPageAB::SetClaimX1ButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_claimX1Button, status);
}
void MinigameResultPageAB::SetClaimX2ButtonInteractableStatus(bool status) {
    EconomyView::SetInteractable(_claimX2Button, status);
}
void MinigameResultPageAB::ShowClaimX2Preloader() {
    EconomyView::SetShown(_claimX2Preloader, true);
}
void MinigameResultPageAB::HideClaimX2Preloader() {
    EconomyView::SetShown(_claimX2Preloader, false);
}

void MinigameResultPageAB::SetGoldBarUIStatus(bool status) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetGoldBarUIStatus(status);
    }
}
void MinigameResultPageAB::SetGoldBarFreezeStatus(bool status) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->SetGoldBarFreezeStatus(status);
    }
}

// Without a gold bar the callback runs at once, so a claim still moves on to the next scene; with
// one, the callback is handed to the bar along with the gold.
void MinigameResultPageAB::CollectGoldToGoldBar(int amount, bool showAmountText, engine::Vector2 start,
                                                Action onComplete) {
    if (BaseGoldBarUI* bar = _goldBarUI.Get()) {
        bar->CollectGold(amount, showAmountText, start, std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

// Both buttons are disabled before the opener is called, so a second click cannot claim the same
// gold again while it is flying.
void MinigameResultPageAB::OnClaimX1ButtonClicked() {
    PlayClickButtonAudio();
    if (AnalyticsController* analytics = _analyticsController.Get()) {
        analytics->MinigameResultPageClaimX1ClickedEvent();
    }
    SetClaimX1ButtonInteractableStatus(false);
    SetClaimX2ButtonInteractableStatus(false);
    // An earlier click on the doubled claim may still be waiting for a video. Left running, that
    // check would enable the doubled claim again after the plain one was taken.
    StopAdCheckCoroutine();
    // The opener hears of the claim before the flight starts, so its callback does not depend on
    // the animation reaching its end.
    if (_onClaimX1) {
        _onClaimX1(_earnedGoldAmount);
    }
    engine::Handle<MinigameResultPageAB> self(this);
    CollectGoldToGoldBar(_earnedGoldAmount, true, {0.0f, 0.0f}, [self] {
        if (auto* page = self.Get()) {
            page->AfterGoldArrived(true);
        }
    });
}

void MinigameResultPageAB::OnClaimX2ButtonClicked() {
    PlayClickButtonAudio();
    // With no extra gold a video would add nothing, so the click goes straight to the success
    // path, without an ad and without the analytics event.
    if (_earnedGoldAmountDiff <= 0) {
        SetClaimX1ButtonInteractableStatus(false);
        SetClaimX2ButtonInteractableStatus(false);
        SetAdButtonInteractableStatus(false);
        OnRewardedClosed(true);
        return;
    }
    AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
        if (AnalyticsController* analytics = _analyticsController.Get()) {
            analytics->MinigameResultPageClaimX2ClickedEvent();
        }
        // The bar is frozen before the video starts; if the video fails, OnRewardedClosed lifts
        // the freeze again.
        SetGoldBarFreezeStatus(true);
        SetClaimX1ButtonInteractableStatus(false);
        SetClaimX2ButtonInteractableStatus(false);
        SetAdButtonInteractableStatus(false);
        engine::Handle<MinigameResultPageAB> self(this);
        // The page can go away while the video runs: the handle covers a destroyed page, and the
        // IsPageClosed test in OnRewardedClosed a closed one.
        ads->ShowRewardedVideo("LevelEndClaimX2", {}, [self](bool success) {
            if (auto* page = self.Get()) {
                page->OnRewardedClosed(success);
            }
        });
        return;
    }
    // No video is ready, so the doubled claim waits with its preloader while the plain claim stays
    // open to the player. The waiting state is set before the check starts, because the check's
    // callback undoes it and may come on the first pass.
    ShowClaimX2Preloader();
    SetAdButtonInteractableStatus(false);
    engine::Handle<MinigameResultPageAB> self(this);
    StartAdCheckCoroutine([self] {
        // A loaded video only makes the button usable again; the player has to click once more to
        // watch it.
        if (auto* page = self.Get()) {
            page->HideClaimX2Preloader();
            page->SetAdButtonInteractableStatus(true);
        }
    });
}

void MinigameResultPageAB::OnRewardedClosed(bool isSuccessful) {
    // A result that arrives after the page was closed neither calls the opener back nor starts the
    // gold flight.
    if (IsPageClosed()) {
        return;
    }
    // A failed video puts the page back as it was before the click, so either claim can still be
    // taken.
    if (!isSuccessful) {
        SetGoldBarFreezeStatus(false);
        SetClaimX1ButtonInteractableStatus(true);
        SetClaimX2ButtonInteractableStatus(true);
        SetAdButtonInteractableStatus(true);
        return;
    }
    // The opener receives the factor 2 with both the total and the extra; the gold flown to the
    // bar is the total.
    if (_onClaimX2) {
        _onClaimX2(2.0f, _earnedGoldAmountX2, _earnedGoldAmountDiff);
    }
    engine::Handle<MinigameResultPageAB> self(this);
    CollectGoldToGoldBar(_earnedGoldAmountX2, true, {0.0f, 0.0f}, [self] {
        if (auto* page = self.Get()) {
            page->AfterGoldArrived(false);
        }
    });
}

void MinigameResultPageAB::AfterGoldArrived(bool withInterstitial) {
    engine::Handle<MinigameResultPageAB> self(this);
    // The routine is kept in _moveOn so that OnDestroy can stop it during the wait of 0.4 seconds.
    _moveOn = StartRoutine(WaitThen(0.4, [self, withInterstitial] {
        MinigameResultPageAB* page = self.Get();
        if (page == nullptr) {
            return;
        }
        AdvertisementController* ads = page->_advertisementController.Get();
        // The doubled claim passes false and moves on without an interstitial, and so does a page
        // that has no advertisement controller.
        if (!withInterstitial || ads == nullptr) {
            page->MoveOn();
            return;
        }
        // The result is ignored, so the page moves on after a failed interstitial as well.
        ads->ShowInterstitial("EndGame", {}, [self](bool) {
            if (auto* again = self.Get()) {
                again->MoveOn();
            }
        });
    }));
}

// The callback is taken by value so that the coroutine keeps its own copy across the wait; a
// reference to the caller's temporary would dangle by then.
engine::Routine MinigameResultPageAB::WaitThen(double seconds, Action then) {
    co_await engine::WaitForSeconds(seconds);
    then();
}

void MinigameResultPageAB::MoveOn() {
    if (_isAllTimeHighscorePassed) {
        if (SceneLoadingController* scenes = _sceneLoadingController.Get()) {
            scenes->OpenScene("MenuScene", true);
        }
        return;
    }
    RestartGame();
}

// Restarting means opening the active scene again under its own name, so no game scene has to be
// named here.
void MinigameResultPageAB::RestartGame() {
    SetGoldBarUIStatus(false);
    SetClaimX1ButtonInteractableStatus(false);
    SetClaimX2ButtonInteractableStatus(false);
    if (SceneLoadingController* scenes = _sceneLoadingController.Get()) {
        scenes->OpenScene(GetRuntime().Scenes().GetActiveScene().name, true);
    }
}

// Stopping the earlier check first keeps at most one running, so onLoaded is not called by two of
// them.
void MinigameResultPageAB::StartAdCheckCoroutine(Action onLoaded) {
    StopAdCheckCoroutine();
    _adCheckCoroutine = StartRoutine(AdCheck(std::move(onLoaded)));
}

void MinigameResultPageAB::StopAdCheckCoroutine() {
    StopRoutine(_adCheckCoroutine);
}

// Looks for a loaded rewarded video at once and then after each wait of one second, calls back
// when there is one and ends. There is no time limit: without a video it runs until
// StopAdCheckCoroutine stops it.
engine::Routine MinigameResultPageAB::AdCheck(Action onLoaded) {
    for (;;) {
        // Looked up again on each pass, because the controller may be gone after a wait.
        AdvertisementController* ads = _advertisementController.Get();
        if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
            if (onLoaded) {
                onLoaded();
            }
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

// --- Template -----------------------------------------------------------------------------------------

engine::Template MinigameResultPageABTemplate() {
    // Many parts are created at the centre without an offset and with texts such as "0"; ApplyLook
    // and ArrangePage give them their real places and values.
    return {
        "MinigameResultPageAB", [](engine::GameObject& root) {
            // The button callbacks below capture this reference, so the page has to live as long
            // as its buttons; they all belong to the same root.
            auto& page = MakeViewRoot<MinigameResultPageAB>(root);
            auto& frame = Ui::Panel(root, Ui::Place::Fill(), Ui::PanelStyle::Page());
            engine::GameObject& box = frame.GetGameObject();
            auto& background = Ui::Node(box, "Background", Ui::Place::Fill(40));
            page._backgroundImage = &background.AddComponent<engine::Image>();
            page._gameOverBackgroundSprite =
                engine::Sprite::RoundedRect("game-over-bg", 40, Ui::Palette::Panel);
            page._bestScoreBackgroundSprite =
                engine::Sprite::RoundedRect("best-score-bg", 40, Ui::Hex(0x3A2C63));
            // Bursts from above the crown and rains over the title.
            page._confettiParticleSystem =
                &EconomyView::Confetti(box, Ui::Place::Center({40, 40}, {0, 700}), 70);
            page._confettiParticleAudioSource =
                &EconomyView::Sound(root, engine::AudioClip::Noise("best-score-confetti", 0.4f, 0.3f, 5));
            // Kept as a RectTransform because the page only moves, scales and shows the crown.
            page._crownImage =
                Ui::Icon(box, Ui::Place::Center({240, 200}), engine::IconShape::Star, Ui::Palette::Gold)
                    .GetComponent<engine::RectTransform>();
            page._titleText = &Ui::Text(box, Ui::Place::Center({900, 140}), "Game Over",
                                        {Ui::FontSize::Title + 20, Ui::Palette::Text, true});
            page._scoreHeaderText =
                &Ui::Text(box, Ui::Place::Center({600, 70}), "Score", Ui::TextStyle::Muted());
            page._scoreText = &Ui::Text(box, Ui::Place::Center({800, 160}), "0",
                                        {Ui::FontSize::Title + 40, Ui::Palette::Text, true});
            page._highScoreHeaderText =
                &Ui::Text(box, Ui::Place::Center({600, 70}), "Best Score", Ui::TextStyle::Muted());
            page._highScoreText = &Ui::Text(box, Ui::Place::Center({900, 240}), "0", Ui::TextStyle::Amount());
            // The caption is empty because the button's face is made of separate children: a play
            // icon, a gold icon and the amount.
            auto& x2 = Ui::TextButton(box, Ui::Place::Center({620, 170}), "", Ui::ButtonStyle::Primary,
                                      [&page] { page.OnClaimX2ButtonClicked(); });
            page._claimX2Button = &x2;
            page._claimX2ButtonRectTransform = x2.GetComponent<engine::RectTransform>();
            page._claimX2RewardedImage = &Ui::Icon(x2.GetGameObject(), Ui::Place::Center({70, 70}, {-230, 0}),
                                                   engine::IconShape::Play);
            Ui::GoldIcon(x2.GetGameObject(), Ui::Place::Center({64, 64}, {-120, 0}));
            page._claimX2GoldAmountText =
                &Ui::Text(x2.GetGameObject(), Ui::Place::Center({300, 100}, {60, 0}), "0",
                          {Ui::FontSize::Button, Ui::Palette::Text, true});
            // Stands at the button's right edge: the button is 620 wide and ends at 310, while the
            // preloader, 110 wide around 360, covers 305 to 415.
            page._claimX2Preloader =
                EconomyView::Preloader(x2.GetGameObject(), Ui::Place::Center({110, 110}, {360, 0}));
            // Built like the doubled claim but without play icon and preloader, as this claim
            // waits for no video.
            auto& x1 = Ui::TextButton(box, Ui::Place::Center({460, 140}), "", Ui::ButtonStyle::Secondary,
                                      [&page] { page.OnClaimX1ButtonClicked(); });
            page._claimX1Button = &x1;
            page._claimX1ButtonRectTransform = x1.GetComponent<engine::RectTransform>();
            Ui::GoldIcon(x1.GetGameObject(), Ui::Place::Center({56, 56}, {-90, 0}));
            page._claimX1GoldAmountText = &Ui::Text(x1.GetGameObject(), Ui::Place::Center({240, 90}, {40, 0}),
                                                    "0", {Ui::FontSize::Button, Ui::Palette::Text, true});
        }};
}

} // namespace Assets::Scripts
