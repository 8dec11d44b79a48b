/*
 * Builds the leaderboard's two kinds of row and switches what they show. Each builder creates a
 * panel, adds the row component to it and fills that component's handles, after which the setters
 * write texts and turn parts on or off through those handles. The spinner and the content are
 * siblings under the row, and SetPreloaderStatus shows one while hiding the other. Neither builder
 * calls it, so the caller picks the starting state. Text and visibility are independent: a row can
 * be filled while its spinner still shows.
 */
#include "menu/LeaderboardRows.h"

#include "engine/ui/Button.h"

namespace Assets::Scripts {

namespace {
// This overload and the next let Show and Shown take a handle to either an object or a component;
// an empty handle gives null and is then skipped.
engine::GameObject* ObjectOf(engine::GameObject* object) {
    return object;
}
engine::GameObject* ObjectOf(engine::Component* part) {
    return part ? &part->GetGameObject() : nullptr;
}
template <class T> void Show(const engine::Handle<T>& part, bool shown) {
    if (engine::GameObject* object = ObjectOf(part.Get())) {
        object->SetActive(shown);
    }
}
// Reads the part's own flag, not its parents', so a part under a hidden parent can still count as
// shown. An empty handle counts as not shown.
template <class T> bool Shown(const engine::Handle<T>& part) {
    // ObjectOf takes a mutable pointer, hence the cast; the object is only read.
    const engine::GameObject* object = ObjectOf(const_cast<T*>(part.Get()));
    return object != nullptr && object->ActiveSelf();
}
void Write(const engine::Handle<engine::Label>& label, std::string text) {
    if (engine::Label* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

// The turning mark of a row that waits for its board.
engine::GameObject& Spinner(engine::GameObject& row) {
    auto& spinner = Ui::Node(row, "Preloader", Ui::Place::Center({80, 80}));
    Ui::Icon(spinner, Ui::Place::Fill(), engine::IconShape::Star, Ui::Palette::TextMuted);
    return spinner;
}

engine::Color BadgeColor(int rank) {
    switch (rank) {
    case 1:
        return Ui::Palette::Gold;
    case 2:
        return Ui::Hex(0xC9D1E4);
    // Every rank other than 1 and 2 lands here, not just 3.
    default:
        return Ui::Hex(0xD08A4E);
    }
}
} // namespace

void LeaderboardItemUI::InitializeLeaderboardItem(int rank, int highscore, const std::string& nickname) {
    SetRankText(rank);
    SetNicknameText(nickname);
    SetHighscoreText(highscore);
}

void LeaderboardItemUI::SetRankText(int rank) {
    // The rank may be written on several labels at once; BuildLeaderboardItem adds one.
    for (const auto& label : _rankTexts) {
        Write(label, std::to_string(rank));
    }
}

void LeaderboardItemUI::SetNicknameText(const std::string& nickname) {
    Write(_nicknameText, nickname);
}
void LeaderboardItemUI::SetHighscoreText(int highscore) {
    Write(_highscoreText, std::to_string(highscore));
}

void LeaderboardItemUI::SetPreloaderStatus(bool on) {
    Show(_preloader, on);
    Show(_preloaderContentRectTransform, !on);
}

void LeaderboardItemUI::SetPreloaderContentStatus(bool shown) {
    // Changes the content alone and leaves the spinner as it is, unlike SetPreloaderStatus.
    Show(_preloaderContentRectTransform, shown);
}

void LeaderboardTopRankItemUI::InitializeTopRankItem(int highscore, const std::string& nickname) {
    SetNicknameText(nickname);
    SetHighcoreText(highscore);
}

void LeaderboardTopRankItemUI::SetNicknameText(const std::string& nickname) {
    Write(_nicknameText, nickname);
}
void LeaderboardTopRankItemUI::SetHighcoreText(int highscore) {
    Write(_highscoreText, std::to_string(highscore));
}
void LeaderboardTopRankItemUI::SetPlayerDataContentStatus(bool shown) {
    Show(_playerDataContentRectTransform, shown);
}
void LeaderboardTopRankItemUI::SetYouContentStatus(bool shown) {
    Show(_youContentRectTransform, shown);
}

void LeaderboardTopRankItemUI::SetPreloaderStatus(bool on) {
    Show(_preloader, on);
    Show(_preloaderContentRectTransform, !on);
}

void LeaderboardTopRankItemUI::SetPreloaderContentStatus(bool shown) {
    Show(_preloaderContentRectTransform, shown);
}

bool LeaderboardTopRankItemUI::IsLoading() const {
    return Shown(_preloader);
}
bool LeaderboardTopRankItemUI::IsPlayerDataShown() const {
    // The data sits inside the content, and Shown looks at one level only, so both flags must be
    // on. After SetPreloaderStatus(true) this is false even if the data's own flag is still set.
    return Shown(_preloaderContentRectTransform) && Shown(_playerDataContentRectTransform);
}
bool LeaderboardTopRankItemUI::IsYouShown() const {
    return Shown(_preloaderContentRectTransform) && Shown(_youContentRectTransform);
}

LeaderboardItemUI& BuildLeaderboardItem(engine::GameObject& parent, const Ui::Place& place, bool you) {
    Ui::PanelStyle style = Ui::PanelStyle::Inset();
    if (you) {
        style.fill = style.border = Ui::Palette::Secondary;
    }
    auto& panel = Ui::Panel(parent, place, style);
    engine::GameObject& row = panel.GetGameObject();
    auto& item = row.AddComponent<LeaderboardItemUI>();
    item._rectTransform = row.GetComponent<engine::RectTransform>();
    item._preloader = &Spinner(row);
    auto& content = Ui::Node(row, "Content", Ui::Place::Fill());
    item._preloaderContentRectTransform = content.GetComponent<engine::RectTransform>();
    // The offsets below count from the row's centre. For a width of 900 the rank is centred at
    // -370, the nickname is 420 wide and spans -250 to 170, and the score spans 200 to 420. A
    // width of 480 or less would leave the nickname no room.
    const float width = place.size.x;
    item._rankTexts.push_back(&Ui::Text(content, Ui::Place::Center({120, 80}, {-width / 2 + 80, 0}), "0",
                                        Ui::TextStyle::Heading()));
    item._nicknameText = &Ui::Text(content, Ui::Place::Center({width - 480, 80}, {-40, 0}), "",
                                   Ui::TextStyle::Body(), engine::TextAnchor::MiddleLeft);
    item._highscoreText = &Ui::Text(content, Ui::Place::Center({220, 80}, {width / 2 - 140, 0}), "0",
                                    Ui::TextStyle::Amount(), engine::TextAnchor::MiddleRight);
    return item;
}

LeaderboardTopRankItemUI& BuildLeaderboardTopRankItem(engine::GameObject& parent, const Ui::Place& place,
                                                      int rank) {
    auto& panel = Ui::Panel(parent, place, Ui::PanelStyle::Inset());
    engine::GameObject& row = panel.GetGameObject();
    auto& item = row.AddComponent<LeaderboardTopRankItemUI>();
    item._rectTransform = row.GetComponent<engine::RectTransform>();
    const float width = place.size.x;
    auto& badge = Ui::Node(row, "Badge", Ui::Place::Center({100, 100}, {-width / 2 + 80, 0}));
    Ui::Icon(badge, Ui::Place::Fill(), engine::IconShape::Star, BadgeColor(rank));
    auto& rankText = Ui::Text(badge, Ui::Place::Fill(), std::to_string(rank),
                              {Ui::FontSize::Body, Ui::Palette::TextDark, true});
    // The star's points leave the panel behind the number's corners: a rim of the star's colour keeps the
    // dark number readable there.
    auto& rim = rankText.GetGameObject().AddComponent<engine::Outline>();
    rim.SetEffectColor(BadgeColor(rank));
    rim.SetEffectDistance({3.0f, -3.0f});
    item._badgeRectTransform = badge.GetComponent<engine::RectTransform>();
    item._preloader = &Spinner(row);
    auto& content = Ui::Node(row, "Content", Ui::Place::Fill());
    item._preloaderContentRectTransform = content.GetComponent<engine::RectTransform>();
    // The tag and the player data are separate children of the content, so either can be switched
    // without the other, and hiding the content hides both. They share the right end: at width 900
    // the tag spans 300 to 420 and the score 200 to 420, so the two are offset vertically, by 30
    // and -24.
    auto& you = Ui::Panel(content, Ui::Place::Center({120, 56}, {width / 2 - 90, 30}),
                          {Ui::Palette::Primary, Ui::Palette::Primary, 0.0f, 20.0f, {0, 0}, {0, 0, 0, 0}});
    Ui::Text(you.GetGameObject(), Ui::Place::Fill(), "You", {Ui::FontSize::Caption, Ui::Palette::Text, true});
    item._youContentRectTransform = you.GetGameObject().GetComponent<engine::RectTransform>();
    auto& data = Ui::Node(content, "PlayerData", Ui::Place::Fill());
    item._playerDataContentRectTransform = data.GetComponent<engine::RectTransform>();
    item._nicknameText = &Ui::Text(data, Ui::Place::Center({width - 420, 80}, {-20, 0}), "",
                                   Ui::TextStyle::Body(), engine::TextAnchor::MiddleLeft);
    item._highscoreText = &Ui::Text(data, Ui::Place::Center({220, 70}, {width / 2 - 140, -24}), "0",
                                    Ui::TextStyle::Amount(), engine::TextAnchor::MiddleRight);
    return item;
}

} // namespace Assets::Scripts
