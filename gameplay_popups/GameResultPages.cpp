/*
 * Fills, lays out and animates the pages shown when a game ends, in a game-over or a best-score
 * look. ArrangePage copies its args, writes the labels, lets ArrangeLayout switch and place the
 * shared parts, places its own buttons and last starts the timeline that StartLayoutSequence
 * picks. Both timelines disable the buttons, hide what they will reveal and end in ShowButtons,
 * whose completion enables the buttons again. A click disables them once more before a scene is
 * opened. The templates at the end build the objects and fill the page's fields that all of this
 * relies on.
 */
#include "gameplay_popups/GameResultPages.h"

#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/utils/CommonUtil.h"
#include "services/AnalyticsController.h"

namespace Assets::VornGames::Game::Scripts {

namespace S = ::Assets::Scripts;
namespace Ui = ::Assets::Scripts::Ui;

// Keeps long counts from taking ever longer: the value is split into steps of at most
// durationInterval, and the time is that of one average step. With multiplier 0.01 and interval
// 100, 50 takes 0.5 s, 100 takes 1 s, 101 makes two steps and takes 0.505 s, and 250 makes three
// and takes about 0.83 s. Values or intervals of zero or less give 0, which also avoids dividing
// by zero.
float GameResultCountUpDuration(int value, float durationMultiplier, int durationInterval) {
    if (value <= 0 || durationInterval <= 0)
        return 0.0f;
    const float v = static_cast<float>(value);
    const int steps = static_cast<int>(std::ceil(v / static_cast<float>(durationInterval)));
    return durationMultiplier * v / static_cast<float>(steps);
}

namespace {
// The layout colours: the game-over and the best-score columns.
const engine::Color kGameOverTitle = Ui::Hex(0x22CFFF);
const engine::Color kBestTitle = Ui::Hex(0xFFD204);
const engine::Color kGameOverNumber = Ui::Hex(0xFEB70E);
const engine::Color kGameOverHeader = Ui::Hex(0x3BEAFF);
const engine::Color kBestHeader = Ui::Hex(0xB641FF);

// This and the helpers below ignore a missing object, so a page lacking a part still plays the
// rest of its timeline.
void SetAlpha(const engine::Handle<engine::Label>& label, float alpha) {
    if (engine::Label* l = label.Get())
        l->SetAlpha(alpha);
}

void SetScale(engine::GameObject* object, float scale) {
    if (object != nullptr)
        object->GetTransform().SetLocalScale({scale, scale, scale});
}

// Sets both coordinates, not just y; x differs from 0 only for the two buttons of the daily
// game-over layout.
void SetY(engine::GameObject* object, float x, float y) {
    if (object == nullptr)
        return;
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({x, y});
}

// Passes null through, so its result can go straight into SetScale or SetY.
engine::GameObject* ObjectOf(const engine::Component* c) {
    return c != nullptr ? &const_cast<engine::Component*>(c)->GetGameObject() : nullptr;
}
} // namespace

// ---- Shared timeline -------------------------------------------------------------------------------

int BaseGameResultPage::ShownNumber() const {
    // ArrangeLayout leaves the score label active only in the game-over look, so that flag tells
    // which label carries the counted number. During a count this returns the value on display,
    // not the final one. std::stoi needs numeric text, and the code here writes only whole numbers
    // to both labels.
    const engine::Label* label = _numberText.Get();
    const engine::Label* score = _scoreText.Get();
    const engine::Label* shown = score != nullptr && score->GetGameObject().ActiveSelf() ? score : label;
    return shown != nullptr ? std::stoi(shown->Text()) : 0;
}

// The timelines hide and pop whatever this returns, so a page with more buttons overrides it.
// Entries may be null.
std::vector<engine::Button*> BaseGameResultPage::Buttons() const {
    return {_nextButton.Get()};
}

void BaseGameResultPage::SetNextButtonInteractableStatus(bool status) {
    if (engine::Button* next = _nextButton.Get())
        next->SetInteractable(status);
}

void BaseGameResultPage::SetInteractableStatus(bool status) {
    SetNextButtonInteractableStatus(status);
}

void BaseGameResultPage::StartGameResultSequence() {
    // A timeline still running would drive the same labels and scales as the new one, so it is
    // ended first.
    if (_gameResultSequence.IsAlive())
        _gameResultSequence.Kill(true);
    _gameResultSequence = StartLayoutSequence();
}

void BaseGameResultPage::StopMinigameResultSequence() {
    if (_gameResultSequence.IsAlive())
        _gameResultSequence.Kill(true);
}

// Appends to the end of the sequence, so a timeline calls this after its own inserts. The buttons
// should already be at scale 0, or they would be visible before their pop.
void BaseGameResultPage::ShowButtons(engine::Sequence& sequence) {
    engine::TweenManager& tweens = GetRuntime().Tweens();
    sequence.AppendInterval(_nextButtonScaleUpInterval);
    engine::Handle<engine::AudioSource> showButton = _showButtonAudioSource;
    sequence.AppendCallback([showButton] {
        if (engine::AudioSource* source = showButton.Get())
            source->Play();
    });
    bool first = true;
    for (engine::Button* button : Buttons()) {
        if (button == nullptr)
            continue;
        // The tweens hold raw transform pointers and the completion holds this, which is why the
        // sequence is linked to the page object's life token below.
        engine::Transform* t = &button->GetTransform();
        auto pop = tweens
                       .FromTo<float>(
                           [t](float s) {
                               t->SetLocalScale({s, s, s});
                           },
                           0.0f, 1.0f, _nextButtonScaleUpDuration)
                       .SetEase(engine::Ease::OutBack);
        // The first button present follows the sound callback and the others join it, so all pop
        // together. Testing the flag rather than the index keeps this right when the first entry
        // is null.
        if (first)
            sequence.Append(pop);
        else
            sequence.Join(pop);
        first = false;
    }
    // Counterpart of the SetInteractableStatus(false) at the start of both timelines: no press is
    // taken while the page still animates.
    sequence.OnComplete([this] { SetInteractableStatus(true); });
    sequence.SetLink(GetGameObject().LifeToken());
}

// Puts every animated part in its start state before any tween exists, so the finished page does
// not flash up first. The title, headers and number fade in together from time 0, while the score
// pops up and counts.
engine::Sequence BaseGameResultPage::StartGameOverSequence(int score) {
    engine::TweenManager& tweens = GetRuntime().Tweens();
    SetInteractableStatus(false);
    // Replaces the score ArrangePage wrote. With a score of 0 no count is inserted below and this
    // text simply stays.
    if (engine::Label* text = _scoreText.Get())
        text->SetText("0");
    for (const auto* label : {&_titleText, &_scoreHeaderText, &_numberHeaderText, &_numberText})
        SetAlpha(*label, 0.0f);
    // The score is revealed by its scale, not by a fade, so it has to be opaque from the start.
    SetAlpha(_scoreText, 1.0f);
    SetScale(ObjectOf(_scoreText.Get()), 0.0f);
    for (engine::Button* button : Buttons())
        SetScale(ObjectOf(button), 0.0f);

    engine::Sequence sequence = tweens.CreateSequence();
    for (const auto* label : {&_titleText, &_scoreHeaderText, &_numberHeaderText, &_numberText}) {
        if (engine::Label* l = label->Get())
            sequence.Insert(0.0, tweens
                                     .FromTo<float>([l](float a) { l->SetAlpha(a); }, 0.0f, 1.0f,
                                                    _gameOverSequenceFadeInTextsDuration)
                                     .SetEase(engine::Ease::Linear));
    }
    if (engine::Label* text = _scoreText.Get()) {
        engine::Transform* t = &text->GetTransform();
        sequence.Insert(_gameOverSequenceScoreTextScaleUpPosition,
                        tweens
                            .FromTo<float>(
                                [t](float s) {
                                    t->SetLocalScale({s, s, s});
                                },
                                0.0f, 1.0f, _gameOverSequenceScoreTextScaleUpDuration)
                            .SetEase(engine::Ease::OutBack));
        if (score > 0)
            sequence.Insert(_gameOverSequenceScoreIncreaseAnimationPosition, CountUp(*text, score, score));
    }
    ShowButtons(sequence);
    return sequence;
}

// The guard decides whether the number counts at all and how long it takes; countTo is the value
// it ends on. The standard page passes the same value twice, the daily page two different ones.
engine::Sequence BaseGameResultPage::StartBestScoreSequence(int guard, int countTo) {
    engine::TweenManager& tweens = GetRuntime().Tweens();
    SetInteractableStatus(false);
    if (engine::Label* text = _numberText.Get())
        text->SetText("0");
    // Of these only the title fades back in. ArrangeLayout has switched the score and its header
    // off, and the number header stays transparent, since the number moves up to about its place
    // in this look.
    for (const auto* label : {&_titleText, &_scoreHeaderText, &_scoreText, &_numberHeaderText})
        SetAlpha(*label, 0.0f);
    SetAlpha(_numberText, 1.0f);
    SetScale(_trophyImage.Get(), 0.0f);
    SetScale(ObjectOf(_numberText.Get()), 0.0f);
    for (engine::Button* button : Buttons())
        SetScale(ObjectOf(button), 0.0f);

    engine::Sequence sequence = tweens.CreateSequence();
    if (engine::GameObject* trophy = _trophyImage.Get()) {
        engine::Transform* t = &trophy->GetTransform();
        sequence.Insert(_bestSequenceTrophyScaleUpPosition,
                        tweens
                            .FromTo<float>(
                                [t](float s) {
                                    t->SetLocalScale({s, s, s});
                                },
                                0.0f, 1.0f, _bestSequenceTrophyScaleUpDuration)
                            .SetEase(engine::Ease::OutBack, 2.5));
    }
    // The burst builds a sequence of its own, so the page's timeline sets only its start and does
    // not wait for it to end.
    sequence.InsertCallback(_bestSequenceConfettiParticlePlayPosition, [this] { PlayConfettiParticle(); });
    if (engine::Label* title = _titleText.Get())
        sequence.Insert(_bestSequenceTitleTextFadeInPosition,
                        tweens
                            .FromTo<float>([title](float a) { title->SetAlpha(a); }, 0.0f, 1.0f,
                                           _bestSequenceTitleTextFadeInDuration)
                            .SetEase(engine::Ease::Linear));
    if (engine::Label* number = _numberText.Get()) {
        engine::Transform* t = &number->GetTransform();
        sequence.Insert(_bestSequenceNumberTextScaleUpPosition,
                        tweens
                            .FromTo<float>(
                                [t](float s) {
                                    t->SetLocalScale({s, s, s});
                                },
                                0.0f, 1.0f, _bestSequenceNumberTextScaleUpDuration)
                            .SetEase(engine::Ease::OutBack));
        if (guard > 0)
            sequence.Insert(_bestSequenceScoreIncreaseAnimationPosition, CountUp(*number, countTo, guard));
    }
    ShowButtons(sequence);
    return sequence;
}

// The cast drops the fraction, so a count to 10 shows 7 at 7.9 and reaches 10 only at the very
// end. The tick sound is started and stopped by the tween itself, which keeps it silent during any
// delay before the count.
engine::Tween BaseGameResultPage::CountUp(engine::Label& label, int countTo, int guard) {
    engine::Label* text = &label;
    return GetRuntime()
        .Tweens()
        .FromTo<float>([text](float v) { text->SetText(std::to_string(static_cast<int>(v))); }, 0.0f,
                       static_cast<float>(countTo), GameResultCountUpDuration(guard))
        .SetEase(engine::Ease::Linear)
        .OnStart([this] { StartIncreaseScoreTick(); })
        .OnComplete([this] { StopIncreaseScoreTick(); });
}

// The tick repeats, one clip after the other, for as long as the number counts.
void BaseGameResultPage::StartIncreaseScoreTick() {
    engine::AudioSource* source = _increaseScoreAudioSource.Get();
    // A tick already running is left alone, so two loops never sound over each other. The clip is
    // needed for its length, which is the loop's period.
    if (source == nullptr || source->Clip == nullptr || _increaseScoreTickSequence.IsAlive())
        return;
    engine::Handle<engine::AudioSource> tick(source);
    // Loops without end, so something must stop it: the count's completion, OnDisable, or the end
    // of the page object through the link.
    _increaseScoreTickSequence = GetRuntime()
                                     .Tweens()
                                     .CreateSequence()
                                     .AppendCallback([tick] {
                                         if (engine::AudioSource* s = tick.Get())
                                             s->Play();
                                     })
                                     .AppendInterval(source->Clip->Length())
                                     .SetLoops(-1)
                                     .SetLink(GetGameObject().LifeToken());
}

void BaseGameResultPage::StopIncreaseScoreTick() {
    _increaseScoreTickSequence.Kill();
}

// The tick and the confetti run in sequences apart from the page's timeline, so they have to be
// ended here on their own.
void BaseGameResultPage::OnDisable() {
    StopIncreaseScoreTick();
    _confettiSequence.Kill();
}

// The confetti bursts from the top of the page: every piece flies out from the middle to its own side,
// falls, turns and fades out, 1.6 s in all; a new burst stops and clears the one before.
void BaseGameResultPage::PlayConfettiParticle() {
    engine::GameObject* confetti = _confetti.Get();
    if (confetti == nullptr)
        return;
    _confettiSequence.Kill();
    engine::Transform& node = confetti->GetTransform();
    // Read once, before the first burst moves anything. Later the pieces lie wherever their last
    // flight left them, and reading again would take those spots for their targets.
    if (_confettiRestPositions.empty())
        for (engine::Transform* piece : node.Children())
            if (auto* rect = piece->GetGameObject().GetComponent<engine::RectTransform>())
                _confettiRestPositions.push_back(rect->AnchoredPosition());
    confetti->SetActive(true);
    engine::TweenManager& tweens = GetRuntime().Tweens();
    engine::Sequence burst = tweens.CreateSequence();
    constexpr double kFlight = 1.6;
    for (std::size_t i = 0; i < node.ChildCount() && i < _confettiRestPositions.size(); ++i) {
        engine::GameObject& piece = node.GetChild(i).GetGameObject();
        auto* rect = piece.GetComponent<engine::RectTransform>();
        auto* image = piece.GetComponent<engine::Image>();
        if (rect == nullptr || image == nullptr)
            continue;
        const engine::Vector2 rest = _confettiRestPositions[i];
        // Fall and spin vary with the index so the pieces do not move as one block. Piece 5 falls
        // 260 + 70 = 330 units and turns -(200 + 80) = -280 degrees.
        const float fall = 260.0f + 70.0f * static_cast<float>(i % 4);
        const float spin = (i % 2 == 0 ? 1.0f : -1.0f) * (200.0f + 40.0f * static_cast<float>(i % 3));
        rect->SetAnchoredPosition({0.0f, 0.0f});
        image->SetAlpha(1.0f);
        engine::Transform* t = &piece.GetTransform();
        burst.Insert(
            0.0,
            tweens
                .FromTo<float>(
                    [rect, rest, fall](float k) {
                        // Out to its side at once, then down ever faster.
                        const float out = 1.0f - (1.0f - k) * (1.0f - k);
                        // Piece 3 rests at (-192, -70) and falls 470. Halfway, out is 0.75, which
                        // puts it at (-144, -80); at the end it is at (-192, -420), well below its
                        // resting place. The 120 gives each piece an upward push before the fall
                        // wins.
                        rect->SetAnchoredPosition({rest.x * out, rest.y * out + 120.0f * out - fall * k * k});
                    },
                    0.0f, 1.0f, kFlight)
                .SetEase(engine::Ease::Linear));
        burst.Insert(0.0, tweens
                              .FromTo<float>(
                                  [t](float a) {
                                      t->SetLocalEulerAngles({0.0f, 0.0f, a});
                                  },
                                  0.0f, spin, kFlight)
                              .SetEase(engine::Ease::Linear));
        // Starts at 1.0 s and lasts 0.6 s, so a piece is fully faded just as its flight ends.
        // Change both numbers together.
        burst.Insert(kFlight - 0.6,
                     tweens.FromTo<float>([image](float a) { image->SetAlpha(a); }, 1.0f, 0.0f, 0.6)
                         .SetEase(engine::Ease::InQuad));
    }
    // The completion looks the node up through a handle instead of keeping the raw pointer, then
    // undoes the SetActive(true) above.
    engine::Handle<engine::GameObject> held(confetti);
    burst.SetLink(confetti->LifeToken()).OnComplete([held] {
        if (engine::GameObject* c = held.Get())
            c->SetActive(false);
    });
    _confettiSequence = burst;
    if (engine::AudioSource* source = _confettiParticleAudioSource.Get())
        source->Play();
}

// Sets what both pages share: visibility, texts, colours and places. It leaves alpha and scale to
// the timeline, so it must run before that starts. The pages place their own buttons, as their
// rows differ.
void BaseGameResultPage::ArrangeLayout(bool best, const std::string& bestTitle, const char* numberHeader) {
    const bool tablet = ::Assets::VornGames::Common::Scripts::CommonUtil::IsTablet();
    auto show = [](const engine::Component* c, bool on) {
        if (engine::GameObject* o = ObjectOf(c))
            o->SetActive(on);
    };
    show(_scoreText.Get(), !best);
    show(_scoreHeaderText.Get(), !best);
    if (engine::GameObject* trophy = _trophyImage.Get())
        trophy->SetActive(best);
    // The confetti shows only while its burst flies.
    if (engine::GameObject* confetti = _confetti.Get())
        confetti->SetActive(false);
    if (engine::Graphic* background = _backgroundImage.Get())
        background->SetColor(best ? Ui::Hex(0xD9CCFF) : engine::Color::White());
    if (engine::Label* title = _titleText.Get()) {
        title->SetText(best ? bestTitle : _gameOverUITitleString);
        title->SetColor(best ? kBestTitle : kGameOverTitle);
    }
    if (engine::Label* header = _numberHeaderText.Get()) {
        // The best look does not show this header, so its text is written for the game-over look
        // only.
        if (!best)
            header->SetText(numberHeader);
        header->SetColor(best ? kBestHeader : kGameOverHeader);
    }
    if (engine::Label* number = _numberText.Get())
        number->SetColor(best ? Ui::Palette::Text : kGameOverNumber);
    // On a tablet the trophy, the confetti and the best title sit 183 units lower, for example the
    // trophy at 490.7 instead of 673.7, and the pages raise their buttons by the same 183. The
    // game-over title and the number keep one place on both.
    SetY(ObjectOf(_titleText.Get()), 0, best ? (tablet ? 304.2f : 487.2f) : 561.0f);
    SetY(ObjectOf(_numberText.Get()), 0, best ? 32.0f : -67.8f);
    SetY(_trophyImage.Get(), 0, tablet ? 490.7f : 673.7f);
    SetY(_confetti.Get(), 0, tablet ? 484.0f : 667.0f);
}

void BaseGameResultPage::OpenScene(const char* sceneName) {
    if (S::SceneLoadingController* scenes = _sceneLoadingController.Get())
        scenes->OpenScene(sceneName, true);
}

// ---- Standard page ---------------------------------------------------------------------------------

void GameResultPage::ArrangePage(const std::shared_ptr<GameplayPageArgs>& args) {
    // Null args or args of another type leave the fields as they were, and the page is still drawn
    // from them.
    if (auto record = std::dynamic_pointer_cast<GameResultPageArgs>(args)) {
        _allTimeScore = record->AllTimeScore;
        _allTimeHighscore = record->AllTimeHighScore;
        _isAllTimeHighscorePassed = record->IsAllTimeHighscorePassed;
        _isSuccess = record->IsSuccess;
        _forceRestartGame = record->ForceRestartGame;
    }
    if (engine::Label* score = _scoreText.Get())
        score->SetText(std::to_string(_allTimeScore));
    if (engine::Label* best = _numberText.Get())
        best->SetText(std::to_string(_allTimeHighscore));
    // The look follows the passed highscore, not _isSuccess.
    ArrangeLayout(_isAllTimeHighscorePassed, _bestScoreUITitleString, "Highest Score");
    const bool tablet = ::Assets::VornGames::Common::Scripts::CommonUtil::IsTablet();
    SetY(ObjectOf(_nextButton.Get()), 0,
         _isAllTimeHighscorePassed ? (tablet ? -431.4f : -614.4f) : (tablet ? -477.6f : -660.6f));
    // Comes last because the timeline resets the counted label to 0 and hides parts that the lines
    // above have just set up.
    StartGameResultSequence();
}

engine::Sequence GameResultPage::StartLayoutSequence() {
    if (_isAllTimeHighscorePassed)
        return StartBestScoreSequence(_allTimeHighscore, _allTimeHighscore);
    engine::Sequence sequence = StartGameOverSequence(_allTimeScore);
    // The game-over timeline counts only the score label. The highscore just fades in, so its
    // label needs the final value from the start.
    if (engine::Label* best = _numberText.Get())
        best->SetText(std::to_string(_allTimeHighscore));
    return sequence;
}

// Tests the button itself, so a call during the opening animation or a second press after the
// first does nothing.
void GameResultPage::OnNextButtonClicked() {
    engine::Button* next = _nextButton.Get();
    if (next == nullptr || !next->Interactable())
        return;
    PlayButtonClickSound();
    if (S::AnalyticsController* analytics = _analyticsController.Get())
        analytics->SendGameResultPageNextClickedEvent();
    SetNextButtonInteractableStatus(false);
    // A forced restart loads the gameplay scene again; otherwise the page leads to the menu.
    if (_forceRestartGame)
        RestartGame();
    else
        OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_MENU);
}

void GameResultPage::RestartGame() {
    SetNextButtonInteractableStatus(false);
    OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY);
}

// ---- Daily page ------------------------------------------------------------------------------------

std::vector<engine::Button*> DailyChallengeGameResultPage::Buttons() const {
    // Home stays in the list on success too, although ArrangePage switches its object off there.
    return {_nextButton.Get(), _homeButton.Get()};
}

engine::Sequence DailyChallengeGameResultPage::StartSuccessSequence() {
    // The number ends on the player's score, not on the target ArrangePage wrote. With a target of
    // 200 and a score of 350 it counts from 0 to 350 in the time computed for 200.
    return StartBestScoreSequence(_targetScore, _allTimeScore);
}

void DailyChallengeGameResultPage::SetHomeButtonInteractableStatus(bool status) {
    if (engine::Button* home = _homeButton.Get())
        home->SetInteractable(status);
}

void DailyChallengeGameResultPage::SetInteractableStatus(bool status) {
    SetNextButtonInteractableStatus(status);
    SetHomeButtonInteractableStatus(status);
}

void DailyChallengeGameResultPage::ArrangePage(const std::shared_ptr<GameplayPageArgs>& args) {
    // As on the standard page, args that do not match keep the previous values.
    if (auto record = std::dynamic_pointer_cast<DailyChallengeGameResultPageArgs>(args)) {
        _allTimeScore = record->AllTimeScore;
        _targetScore = record->TargetScore;
        _isSuccess = record->IsSuccess;
    }
    if (engine::Label* score = _scoreText.Get())
        score->SetText(std::to_string(_allTimeScore));
    if (engine::Label* target = _numberText.Get())
        target->SetText(std::to_string(_targetScore));
    ArrangeLayout(_isSuccess, _successUITitleString, "Target Score");
    if (_isSuccess) {
        if (engine::Label* header = _numberHeaderText.Get())
            header->GetGameObject().SetActive(false);
    }
    // Success offers only Next, centred below; a failed challenge shows Home beside it.
    if (engine::Button* home = _homeButton.Get())
        home->GetGameObject().SetActive(!_isSuccess);
    const bool tablet = ::Assets::VornGames::Common::Scripts::CommonUtil::IsTablet();
    if (_isSuccess) {
        SetY(ObjectOf(_nextButton.Get()), 0, tablet ? -431.4f : -614.4f);
    } else {
        // Next moves right of the centre and Home takes the left, both at one height.
        SetY(ObjectOf(_nextButton.Get()), 95.71f, tablet ? -470.74f : -653.74f);
        SetY(ObjectOf(_homeButton.Get()), -269.1f, tablet ? -470.74f : -653.74f);
    }
    StartGameResultSequence();
}

engine::Sequence DailyChallengeGameResultPage::StartLayoutSequence() {
    if (_isSuccess)
        return StartSuccessSequence();
    engine::Sequence sequence = StartGameOverSequence(_allTimeScore);
    // The target is not counted in this look, so it is written in full before it fades in.
    if (engine::Label* target = _numberText.Get())
        target->SetText(std::to_string(_targetScore));
    return sequence;
}

void DailyChallengeGameResultPage::OnNextButtonClicked() {
    engine::Button* next = _nextButton.Get();
    if (next == nullptr || !next->Interactable())
        return;
    PlayButtonClickSound();
    if (S::AnalyticsController* analytics = _analyticsController.Get())
        analytics->SendGameResultPageNextClickedEvent();
    // Disables both buttons, not only the pressed one, so that Home cannot open a second scene
    // after Next.
    SetInteractableStatus(false);
    // The same button means two things: on success it leaves for the menu, after a failure it
    // starts the gameplay scene again.
    if (_isSuccess)
        OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_MENU);
    else
        RestartGame();
}

// Checks its own button and reports its own event, then leads to the menu whatever the result was.
void DailyChallengeGameResultPage::OnHomeButtonClicked() {
    engine::Button* home = _homeButton.Get();
    if (home == nullptr || !home->Interactable())
        return;
    PlayButtonClickSound();
    if (S::AnalyticsController* analytics = _analyticsController.Get())
        analytics->SendGameResultPageHomeClickedEvent();
    SetInteractableStatus(false);
    OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_MENU);
}

void DailyChallengeGameResultPage::RestartGame() {
    SetInteractableStatus(false);
    OpenScene(S::SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY);
}

// ---- Templates -------------------------------------------------------------------------------------

namespace {
// Builds what both pages have in common and leaves the buttons to the templates. The places are
// starting values: ArrangeLayout moves the title, number, trophy and confetti, while the score and
// the two headers keep the ones given here. The page returned is the component on root, so callers
// may keep a reference to it for as long as that object lives.
template <class TPage> TPage& BuildResultPage(engine::GameObject& root, const char* numberHeader) {
    auto& page = S::MakeViewRoot<TPage>(root);
    auto& frame = Ui::Panel(root, Ui::Place::Fill(), Ui::PanelStyle::Page());
    page._backgroundImage = &frame;
    engine::GameObject& f = frame.GetGameObject();
    auto& confetti = Ui::Node(f, "Confetti", Ui::Place::Center({900, 300}, {0, 667}));
    const engine::Color colours[] = {Ui::Palette::Gold, Ui::Palette::Star, Ui::Hex(0xB641FF),
                                     Ui::Hex(0x22CFFF)};
    // These places are also the targets of the burst, which records them as rest positions. The x
    // values run from -420 to 416 in three rows; piece 4 is a star at (-116, 0). Shape goes by i %
    // 2 and colour by i % 4, so stars take the first and third colour and diamonds the other two.
    for (int i = 0; i < 12; ++i)
        Ui::Icon(confetti, Ui::Place::Center({44, 44}, {-420.0f + 76.0f * i, (i % 3) * 70.0f - 70.0f}),
                 i % 2 == 0 ? engine::IconShape::Star : engine::IconShape::Diamond, colours[i % 4]);
    page._confetti = &confetti;
    // The page's sounds are generated: a short tick, a rising chime for the buttons, a burst of noise.
    auto sound = [&f](const char* name, std::shared_ptr<const engine::AudioClip> clip) {
        // Each sound has its own child object and source, so the tick, the button chime and the
        // confetti can overlap.
        auto& source = engine::GameObject::Create(name, &f).AddComponent<engine::AudioSource>();
        source.Clip = std::move(clip);
        return &source;
    };
    page._increaseScoreAudioSource =
        sound("IncreaseScoreAudio",
              engine::AudioClip::Tone("count-tick", 1320.0f, 0.045f, engine::Waveform::Square, 0.12f));
    page._showButtonAudioSource =
        sound("ShowButtonAudio",
              engine::AudioClip::Tone("show-button", 660.0f, 0.14f, engine::Waveform::Sine, 0.3f, 990.0f));
    page._confettiParticleAudioSource =
        sound("ConfettiAudio", engine::AudioClip::Noise("confetti-burst", 0.45f, 0.22f, 7));
    // The field keeps the game object, not the icon, because the page only switches, moves and
    // scales the trophy.
    page._trophyImage =
        &Ui::Icon(f, Ui::Place::Center({260, 260}, {0, 673.7f}), engine::IconShape::Star, Ui::Palette::Gold)
             .GetGameObject();
    page._titleText =
        &Ui::Text(f, Ui::Place::Center({900, 130}, {0, 561}), "Game Over", Ui::TextStyle::Title());
    page._scoreHeaderText =
        &Ui::Text(f, Ui::Place::Center({800, 80}, {0, 368.6f}), "Score", Ui::TextStyle::Heading());
    page._scoreText = &Ui::Text(f, Ui::Place::Center({900, 160}, {0, 219.3f}), "0",
                                {Ui::FontSize::Title * 1.6f, Ui::Palette::Text, true});
    page._numberHeaderText =
        &Ui::Text(f, Ui::Place::Center({800, 80}, {0, 51}), numberHeader, Ui::TextStyle::Heading());
    // Large, yet clear of its header above.
    page._numberText = &Ui::Text(f, Ui::Place::Center({900, 200}, {0, -67.8f}), "0",
                                 {Ui::FontSize::Title * 1.75f, Ui::Palette::Text, true});
    return page;
}
} // namespace

engine::Template GameResultPageTemplate() {
    return {"GameResultPage", [](engine::GameObject& root) {
                auto& page = BuildResultPage<GameResultPage>(root, "Highest Score");
                engine::GameObject& f = page._backgroundImage->GetGameObject();
                // The place is that of the phone's game-over look; ArrangePage sets the one that
                // fits the device and the result. The click handler refers to the page by
                // reference, so the button must not outlive it.
                page._nextButton =
                    &Ui::TextButton(f, Ui::Place::Center({638, 158.1f}, {0, -660.6f}), "Next",
                                    Ui::ButtonStyle::Primary, [&page] { page.OnNextButtonClicked(); });
            }};
}

engine::Template DailyChallengeGameResultPageTemplate() {
    return {"DailyChallengeGameResultPage", [](engine::GameObject& root) {
                auto& page = BuildResultPage<DailyChallengeGameResultPage>(root, "Target Score");
                engine::GameObject& f = page._backgroundImage->GetGameObject();
                // Both buttons start in the phone layout of a failed challenge, and ArrangePage
                // moves or hides them from there.
                page._nextButton =
                    &Ui::TextButton(f, Ui::Place::Center({506.95f, 156.78f}, {95.71f, -653.74f}), "Next",
                                    Ui::ButtonStyle::Primary, [&page] { page.OnNextButtonClicked(); });
                page._homeButton =
                    &Ui::TextButton(f, Ui::Place::Center({220, 156.78f}, {-269.1f, -653.74f}), "Home",
                                    Ui::ButtonStyle::Secondary, [&page] { page.OnHomeButtonClicked(); });
            }};
}

} // namespace Assets::VornGames::Game::Scripts
