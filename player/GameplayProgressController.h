#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/Event.h"
#include "framework/models/GameModes.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

// Keeps a game that is under way across runs: at most one saved game per game id and mode, as the
// JSON text of whatever record the caller names, in the tamper-resistant preferences under
// "minigame-progress-<game id>" (Standard) or "minigame-progress-<game id>-<mode>" (other modes), both
// lower case. Every operation handles its own failures: it logs a warning and never passes them on.
//
// A saved game that cannot be resumed is never simply dropped: it moves to "<key>.damaged-<n>" in the
// same store (the first free n), with an error line on the console that names both keys, so that
// support can still look at it. The game then starts anew.
class GameplayProgressController : public engine::Component {
public:
    using GameModes = ::Assets::VornGames::Common::Scripts::GameModes;

    static constexpr std::string_view kSaveNamePrefix = "minigame-progress-";

    engine::Event<const std::string&, GameModes> OnLoadGameplayProgress;
    engine::Event<const std::string&, GameModes> OnSaveGameplayProgress;

    // The store the saved games live in, the application's one store; required before the first use.
    platform::PreferenceStore* GetPreferenceStore() const { return _store; }
    void UsePreferenceStore(platform::PreferenceStore& store) { _store = &store; }

    static std::string GetGameplayProgressSaveName(std::string_view gameId, GameModes gameMode);

    bool IsGameplayProgressExist(const std::string& gameId, GameModes gameMode) const;

    // The stored record, or none. An entry that cannot be read as T is set aside; an empty one stays.
    template <class T> std::optional<T> LoadGameplayProgress(const std::string& gameId, GameModes gameMode);

    // Replaces the saved game of that id and mode; a missing record stores nothing.
    template <class T>
    void SaveGameplayProgress(const std::string& gameId, GameModes gameMode, const T* minigameProgress);
    template <class T>
    void SaveGameplayProgress(const std::string& gameId, GameModes gameMode, const T& minigameProgress) {
        SaveGameplayProgress(gameId, gameMode, &minigameProgress);
    }

    void DeleteGameplayProgress(const std::string& gameId, GameModes gameMode);

    // Moves the saved game of that id and mode to its aside key and logs why (`reason`, never the
    // content); gives the aside key, or nothing when there was no saved game.
    std::optional<std::string> SetAsideGameplayProgress(const std::string& gameId, GameModes gameMode,
                                                        std::string_view reason);

private:
    platform::Preferences* Secure() const;
    void Warn(std::string_view message) const {
        _logController.Log(VornLog::VornLogLevels::Warning, message);
    }

    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "GameplayProgressController"};
    platform::PreferenceStore* _store = nullptr;
};

template <class T>
std::optional<T> GameplayProgressController::LoadGameplayProgress(const std::string& gameId,
                                                                  GameModes gameMode) {
    if (!IsGameplayProgressExist(gameId, gameMode)) {
        Warn(fmt::format("Load gameplay progress not exist! Game: {}", gameId));
        return std::nullopt;
    }
    const std::string text = Secure()->GetString(GetGameplayProgressSaveName(gameId, gameMode));
    if (text.empty()) {
        Warn(fmt::format("Load gameplay progress load minigame json error! Game: {}", gameId));
        return std::nullopt;
    }
    T record{};
    if (const platform::Status read = platform::ReadJson(text, record); !read) {
        Warn(fmt::format("Load gameplay progress error! Err: {} - Game: {}", read.Error(), gameId));
        SetAsideGameplayProgress(gameId, gameMode, read.Error());
        return std::nullopt;
    }
    Plugins::Vorn::VornExtensions::VornActionExtension::SafeInvoke(OnLoadGameplayProgress, gameId, gameMode);
    return record;
}

template <class T>
void GameplayProgressController::SaveGameplayProgress(const std::string& gameId, GameModes gameMode,
                                                      const T* minigameProgress) {
    if (minigameProgress == nullptr) {
        Warn(fmt::format("Save gameplay progress null! Game: {}", gameId));
        return;
    }
    platform::Preferences* secure = Secure();
    if (secure == nullptr) {
        Warn(fmt::format("Save gameplay progress error! Err: {} - Game: {}", "no preference store", gameId));
        return;
    }
    secure->SetString(GetGameplayProgressSaveName(gameId, gameMode), platform::ToJson(*minigameProgress));
    Plugins::Vorn::VornExtensions::VornActionExtension::SafeInvoke(OnSaveGameplayProgress, gameId, gameMode);
}

} // namespace Assets::Scripts
