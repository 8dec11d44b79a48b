#include "player/GameplayProgressController.h"

#include <cctype>

#include "framework/registry/ControllerManager.h"
#include "player/UserController.h"

namespace Assets::Scripts {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

} // namespace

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
    return secure->HasKey(GetGameplayProgressSaveName(gameId, gameMode));
}

void GameplayProgressController::DeleteGameplayProgress(const std::string& gameId, GameModes gameMode) {
    if (!IsGameplayProgressExist(gameId, gameMode)) {
        Warn(fmt::format("Delete gameplay progress not exist! Game: {}", gameId));
        return;
    }
    Secure()->DeleteKey(GetGameplayProgressSaveName(gameId, gameMode));
}

} // namespace Assets::Scripts
