#!/usr/bin/env bash
# Kills the game at random moments, 1,000 times by default (the test suite does 120), and checks every
# restart: the player record, the ledger, the sync queues and the saved games are exactly what the
# last commit before the kill wrote, and whole. Three kills in four land on the roads played by touch
# (standard games with their revives and result pages, the day's challenge, the week's objectives and
# the star chest claimed on the menu, gold bought in the shop, some of them inside the grant's commit),
# the others on scripted standard games and the menu's settings. KILLS sets the number of kills.
#
# A failing run names the child to blame and prints the command that replays it alone: its data folder
# as it started (kept under build/test-output/kills/), stopped at the frame or inside the commit where it
# was killed, then the restart after it, checked as in the run:
#   CALVIX_KILL_REPLAY=build/test-output/kills/<child test>/folder-<n>-start-<k> \
#       build/tests/e2e_tests --gtest_filter=KilledOnTheRoads.EveryRestartFindsWhatWasCommitted
# (build/tests/gameplay_tests --gtest_filter=DataSafety.KilledAtRandomMomentsTheGameAlwaysComesBackWhole
# for the scripted one).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
kills="${KILLS:-1000}"
roads=$((kills * 3 / 4))
CALVIX_KILL_COUNT="$roads" "${BUILD_DIR:-build}/tests/e2e_tests" \
    --gtest_filter='KilledOnTheRoads.EveryRestartFindsWhatWasCommitted'
CALVIX_KILL_COUNT="$((kills - roads))" "${BUILD_DIR:-build}/tests/gameplay_tests" \
    --gtest_filter='DataSafety.KilledAtRandomMomentsTheGameAlwaysComesBackWhole'
