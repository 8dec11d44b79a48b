#pragma once

#include "board/CalvixBoardTypes.h"
#include "board/ValuesFromSR.h"

namespace Assets::VornGames::Game::Scripts {
// How a block flies into its merge target under the new animations.
struct CalvixMergeDurations {
    float Move = 0.0f;
    float Scale = 0.0f;
    float Rotation = 0.0f;
};

// The four distance bands, nearest first (Zero to Three); the block view may override each.
struct CalvixMergeBandTuning {
    float MoveDurations[4] = {ValuesFromSR::mergeBlockNewGameplayZeroBlockMoveDuration,
                              ValuesFromSR::mergeBlockNewGameplayOneBlockMoveDuration,
                              ValuesFromSR::mergeBlockNewGameplayTwoBlockMoveDuration,
                              ValuesFromSR::mergeBlockNewGameplayThreeBlockMoveDuration};
    float ScaleDurations[4] = {ValuesFromSR::_mergeBlockNewGameplayZeroBlockScaleDuration,
                               ValuesFromSR::_mergeBlockNewGameplayOneBlockScaleDuration,
                               ValuesFromSR::_mergeBlockNewGameplayTwoBlockScaleDuration,
                               ValuesFromSR::_mergeBlockNewGameplayThreeBlockScaleDuration};
    float RotationDurations[4] = {ValuesFromSR::_mergeBlockNewGameplayZeroBlockRotationDuration,
                                  ValuesFromSR::_mergeBlockNewGameplayOneBlockRotationDuration,
                                  ValuesFromSR::_mergeBlockNewGameplayTwoBlockRotationDuration,
                                  ValuesFromSR::_mergeBlockNewGameplayThreeBlockRotationDuration};
};

// Far blocks move and stretch longer but turn quicker: the rotation bands run the other way round.
CalvixMergeDurations MergeDurationsForDistance(float distance, const CalvixMergeBandTuning& tuning = {});

// The turn (degrees about z) that points a block's stretch along its way to the target: 0 for straight
// moves, plus or minus 45 for diagonal ones.
float GetRotationAngle(Vector3 blockPosition, Vector3 target);

// The content's stretch on the way: long along the move, thin across it.
Vector3 GetFinalScale(Vector3 blockPosition, Vector3 target);
} // namespace Assets::VornGames::Game::Scripts
