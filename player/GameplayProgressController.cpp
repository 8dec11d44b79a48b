/*
 * Manages the stored entries of games under way: it builds their keys, tests for them, deletes
 * them and moves unreadable ones aside. The load and save templates in the header build on the
 * same key and store access, so a change to the key format would orphan existing saves.
 */
#include "player/GameplayProgressController.h"

#include <cctype>

#include "engine/Console.h"
#include "framework/registry/ControllerManager.h"
#include "player/UserController.h"

namespace Assets::Scripts {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

} // namespace

// Ids that differ only in case share one entry: "Blocks" and "BLOCKS" in Standard mode both give
// "minigame-progress-blocks".
std::string GameplayProgressController::GetGameplayProgressSaveName(std::string_view gameId,
                                                                    GameModes gameMode) {
    std::string name = std::string(kSaveNamePrefix) + Lower(gameId);
    if (gameMode != GameModes::Standard) {
        name += "-" + Lower(ToString(gameMode));
    }
    return name;
}

platform::Preferences* GameplayProgressController::Secure() const {
    if (_store == nullptr) {
        throw std::logic_error("GameplayProgressController: no preference store was handed over");
    }
    return &_store->Secure();
}

bool GameplayProgressController::IsGameplayProgressExist(const std::string& gameId,
                                                         GameModes gameMode) const {
    const platform::Preferences* secure = Secure();
    if (secure == nullptr) {
        Warn(fmt::format("Is gameplay progress exist error! Err: {} - Game: {}", "no preference store",
                         gameId));
        return false;
    }
    // Tests the key and not the content, so an entry with empty text counts as existing;
    // LoadGameplayProgress() handles that case itself.
    return secure->HasKey(GetGameplayProgressSaveName(gameId, gameMode));
}

void GameplayProgressController::DeleteGameplayProgress(const std::string& gameId, GameModes gameMode) {
    if (!IsGameplayProgressExist(gameId, gameMode)) {
        Warn(fmt::format("Delete gameplay progress not exist! Game: {}", gameId));
        return;
    }
    Secure()->DeleteKey(GetGameplayProgressSaveName(gameId, gameMode));
}

std::optional<std::string> GameplayProgressController::SetAsideGameplayProgress(const std::string& gameId,
                                                                                GameModes gameMode,
                                                                                std::string_view reason) {
    if (!IsGameplayProgressExist(gameId, gameMode)) {
        return std::nullopt;
    }
    platform::Preferences& secure = *Secure();
    const std::string key = GetGameplayProgressSaveName(gameId, gameMode);
    std::string aside;
    // The empty name forces a first pass. If ".damaged-1" is taken, the loop goes on to
    // ".damaged-2", so an earlier copy is not overwritten.
    for (int n = 1; aside.empty() || secure.HasKey(aside); ++n) {
        aside = key + ".damaged-" + std::to_string(n);
    }
    // Copy first, delete second: if writing the copy throws, the original entry is still there.
    secure.SetString(aside, secure.GetString(key));
    secure.DeleteKey(key);
    engine::Console::LogError(fmt::format("The saved game \"{}\" cannot be resumed ({}); it is kept aside "
                                          "under \"{}\" and a new game starts.",
                                          key, reason, aside));
    return aside;
}

} // namespace Assets::Scripts
