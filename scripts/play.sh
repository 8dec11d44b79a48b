#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game. Only the game is
# built here; ./scripts/test.sh builds the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGETS=calvix ./scripts/setup.sh
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: the game needs a desktop session to open its window."
  echo "On a machine without one, run it under a virtual display:"
  echo "  xvfb-run -s '-screen 0 720x1280x24' ./scripts/play.sh"
  echo "or headless, with a picture of the last frame:"
  echo "  ./${BUILD_DIR:-build}/app/calvix --headless --seconds 10 --screenshot \"\${TMPDIR:-/tmp}/calvix-last-frame.png\""
  exit 1
fi
exec "./${BUILD_DIR:-build}/app/calvix" "$@"
