#pragma once

#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/views/Popup.h"
#include "player/model/WeeklyChallengeData.h"

namespace Assets::Scripts {

class UserController;
class PopupController;
class PowerUpController;
class TimeController;
class WeeklyChallengeController;

// The fill of the popup's bar: an empty bar shows 6 % and a full one 94 % of the image. Without a
// requirement (no objective left) the bar stays empty.
float WeeklyChallengeProgressPopupFill(int collectAmount, int requiredCollectAmount);
// The ladder's cells run from objective 30 at the top to objective 1 at the bottom.
int WeeklyChallengeLadderCellOfObjective(int objectiveIndex, int objectiveCount);

// What the weekly challenge is: locked, the score that unlocks it; unlocked, the week's theme.
class WeeklyChallengeInfoPopup : public Popup {
public:
    engine::Handle<engine::RectTransform> _popupBorder;
    engine::Handle<engine::Label> _titleText;
    engine::Handle<engine::Image> _conceptImage;
    engine::Handle<engine::Label> _descriptionText;
    engine::Handle<engine::Label> _descriptionUnderlayText;
    engine::Handle<engine::Outline> _descriptionOutline;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnContinueButtonClicked();

protected:
    void Awake() override;

private:
    void ArrangeAppropriateUI();

    engine::Handle<WeeklyChallengeController> _weeklyChallengeController;
    Action _onClose;
    bool _isClosing = false;
};

// The week's ladder: the theme, the current objective's bar with its reward, the countdown to the
// week's end and all thirty objectives, the last one at the top.
class WeeklyChallengeProgressPopup : public Popup {
public:
    struct Row {
        engine::Handle<engine::GameObject> root;
        engine::Handle<engine::Image> background;
        engine::Handle<engine::Image> numberBackground;
        engine::Handle<engine::Label> numberText;
        engine::Handle<engine::GameObject> rewardSlot;
        engine::Handle<engine::GameObject> lockOverlay;
        engine::Handle<engine::GameObject> reward;
        bool isCurrent = false;
    };

    static constexpr float kRowHeight = 150.0f;

    engine::Handle<engine::RectTransform> _popupBorder;
    engine::Handle<engine::Label> _titleText;
    engine::Handle<engine::Image> _conceptImage;
    engine::Handle<engine::Image> _progressBarObjectiveImage;
    engine::Handle<engine::Image> _progressBarFillImage;
    engine::Handle<engine::Label> _progressBarText;
    engine::Handle<engine::GameObject> _progressBarRewardSlot;
    engine::Handle<engine::Label> _timerText;
    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<engine::RectTransform> _scrollContent;

    void ArrangePopup(const std::shared_ptr<PopupArgs>& popupArgs) override;
    void OnCloseButtonClicked() override;
    void OnInfoButtonClicked();

    const std::vector<Row>& Rows() const { return _rows; }
    float VerticalNormalizedPosition() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ArrangeAppropriateUI();
    void UpdateProgressBar();
    void InitializeScrollView();
    void ScrollToItem(int cell);
    void Refresh();
    void StartWeeklyChallengeCountdownCoroutine();
    void StopWeeklyChallengeCountdownCoroutine();

    engine::Handle<WeeklyChallengeController> _weeklyChallengeController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<engine::GameObject> _progressBarReward;
    std::vector<Row> _rows;
    engine::RoutineHandle _countdown;
    engine::Subscription _weeklyChallengeFinish;
    Action _onClose;
    bool _isClosing = false;
};

engine::Template WeeklyChallengeInfoPopupTemplate();
engine::Template WeeklyChallengeProgressPopupTemplate();

} // namespace Assets::Scripts
