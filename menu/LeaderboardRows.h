#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ViewLayout.h"

namespace Assets::Scripts {

// One ordinary leaderboard row: rank, nickname and score, or a spinner while the board loads.
class LeaderboardItemUI : public engine::Component {
public:
    engine::Handle<engine::GameObject> _preloader;
    engine::Handle<engine::RectTransform> _rectTransform;
    engine::Handle<engine::RectTransform> _preloaderContentRectTransform;
    engine::Handle<engine::Label> _nicknameText;
    engine::Handle<engine::Label> _highscoreText;
    std::vector<engine::Handle<engine::Label>> _rankTexts;

    void InitializeLeaderboardItem(int rank, int highscore, const std::string& nickname);
    void SetRankText(int rank);
    void SetNicknameText(const std::string& nickname);
    void SetHighscoreText(int highscore);
    void SetPreloaderStatus(bool on);
    void SetPreloaderContentStatus(bool shown);
    engine::RectTransform* GetRectTransform() const { return _rectTransform.Get(); }
};

// A row for one of the first places: nickname and score beside the place's badge, and the marker of the
// player's own place.
class LeaderboardTopRankItemUI : public engine::Component {
public:
    engine::Handle<engine::GameObject> _preloader;
    engine::Handle<engine::RectTransform> _rectTransform;
    engine::Handle<engine::RectTransform> _preloaderContentRectTransform;
    engine::Handle<engine::RectTransform> _playerDataContentRectTransform;
    engine::Handle<engine::RectTransform> _youContentRectTransform;
    engine::Handle<engine::RectTransform> _badgeRectTransform;
    engine::Handle<engine::Label> _nicknameText;
    engine::Handle<engine::Label> _highscoreText;

    void InitializeTopRankItem(int highscore, const std::string& nickname);
    void SetNicknameText(const std::string& nickname);
    void SetHighcoreText(int highscore);
    void SetPlayerDataContentStatus(bool shown);
    void SetYouContentStatus(bool shown);
    void SetPreloaderStatus(bool on);
    void SetPreloaderContentStatus(bool shown);
    engine::RectTransform* GetRectTransform() const { return _rectTransform.Get(); }

    bool IsLoading() const;
    bool IsPlayerDataShown() const;
    bool IsYouShown() const;
};

// The rows as the game draws them. `you` rows are tinted as the player's own.
LeaderboardItemUI& BuildLeaderboardItem(engine::GameObject& parent, const Ui::Place& place, bool you = false);
// `place` is 1, 2, 3... and picks the badge's colour.
LeaderboardTopRankItemUI& BuildLeaderboardTopRankItem(engine::GameObject& parent, const Ui::Place& place,
                                                      int rank);

} // namespace Assets::Scripts
