/*
 * Holds tuning constants and no behaviour. Every member is a compile-time constant, so nothing can
 * adjust one at run time, and a new value takes effect only in code that is compiled again.
 */
#pragma once

namespace Assets::VornGames::Game::Scripts {
// Shared tuning of the board, the block view and the screen shake.
struct ValuesFromSR {
    static constexpr float _verticalPushOffset = 0.07f;
    static constexpr float _horizontalPushOffset = 0.07f;
    // A shift of 0.05 on both axes has a length of about 0.0707, close to the 0.07 of the straight
    // offsets.
    static constexpr float _diagonalPushOffset = 0.05f;
    static constexpr float _pushDuration = 0.2f;
    static constexpr float delayOfTheFirstIncomingBlock = 0.2f;
    // Below 1, unlike the other scales here, which are all above it.
    static constexpr float maxBouncedScale = 0.96f;
    static constexpr float bounceDuration = 0.1f;
    static constexpr float shiftAcceleration = 60.0f;
    static constexpr float overshoot = 0.0f;
    static constexpr float stepMultiplier = 0.2f;
    static constexpr float delayBetweenBlocks = 0.05f;
    static constexpr float mergeInitialScale = 1.1f;
    static constexpr float _mergeBlockInitialScaleDuration = 0.05f;
    static constexpr float _detectBlockScaleDuration = 0.32f;
    static constexpr float lastDetectedBlockScale = 1.1f;
    static constexpr float previousDetectedBlockScale = 1.05f;
    // The four durations climb by 0.05 from 0.05 to 0.2.
    static constexpr float mergeBlockNewGameplayZeroBlockMoveDuration = 0.05f;
    static constexpr float mergeBlockNewGameplayOneBlockMoveDuration = 0.1f;
    static constexpr float mergeBlockNewGameplayTwoBlockMoveDuration = 0.15f;
    static constexpr float mergeBlockNewGameplayThreeBlockMoveDuration = 0.2f;
    // The scale and rotation durations repeat the move durations step for step. Changing one row
    // alone makes the three differ in length for the same block count.
    static constexpr float _mergeBlockNewGameplayZeroBlockScaleDuration = 0.05f;
    static constexpr float _mergeBlockNewGameplayOneBlockScaleDuration = 0.1f;
    static constexpr float _mergeBlockNewGameplayTwoBlockScaleDuration = 0.15f;
    static constexpr float _mergeBlockNewGameplayThreeBlockScaleDuration = 0.2f;
    static constexpr float _mergeBlockNewGameplayZeroBlockRotationDuration = 0.05f;
    static constexpr float _mergeBlockNewGameplayOneBlockRotationDuration = 0.1f;
    static constexpr float _mergeBlockNewGameplayTwoBlockRotationDuration = 0.15f;
    static constexpr float _mergeBlockNewGameplayThreeBlockRotationDuration = 0.2f;
    static constexpr float shakeDuration = 0.2f;
    // A whole number, the only one among floats.
    static constexpr int vibrato = 4;
    static constexpr float elasticity = 1.0f;
    static constexpr float punchWorldSpace = 1.0f;
    // A hundred times the world-space value, so the two are not interchangeable.
    static constexpr float punchScreenSpace = 100.0f;
};
} // namespace Assets::VornGames::Game::Scripts
