/*
 * Holds scene names as compile-time C strings, usable without a SceneConstants object.
 */
#pragma once

namespace Assets::Scripts {

// The names of the application's scenes.
struct SceneConstants {
    static constexpr const char* TOKEN_SCENE_NAME_EMPTY = "EmptyScene";
    static constexpr const char* TOKEN_SCENE_NAME_STARTER = "StarterScene";
    // ControllerManager::kLoaderSceneName repeats this text, so a rename must change both.
    static constexpr const char* TOKEN_SCENE_NAME_GAME_LOADER = "GameLoaderScene";
    static constexpr const char* TOKEN_SCENE_NAME_MENU = "MenuScene";
    static constexpr const char* TOKEN_SCENE_NAME_GAMEPLAY = "GameplayScene";
};

} // namespace Assets::Scripts
