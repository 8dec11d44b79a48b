#!/usr/bin/env bash
# Kills the game at random moments of scripted play, 1,000 times by default (the test suite does 60),
# and checks every restart: the player record, the ledger, the sync queues and the saved games are
# exactly what the last commit before the kill wrote, and whole. KILLS sets the number of kills.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
CALVIX_KILL_COUNT="${KILLS:-1000}" "${BUILD_DIR:-build}/tests/gameplay_tests" \
    --gtest_filter='DataSafety.KilledAtRandomMomentsTheGameAlwaysComesBackWhole'
