#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Environment: BUILD_DIR (default build), BUILD_TYPE (default RelWithDebInfo), GAME_SANITIZE=1 for
# an AddressSanitizer + UndefinedBehaviorSanitizer build without benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libssl-dev libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libgmp-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth clang-format ccache
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  else
    echo "These packages are missing: ${missing[*]}"
    echo "Install them as root, then run this again:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
extra=()
if [[ ${GAME_SANITIZE:-0} == 1 ]]; then
  extra+=(-DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF)
fi
# The compiler cache makes a second build of the same sources nearly free, in this clone or another:
# paths under the clone count from its root and the working folder is left out of the hash, so that a
# clone in another folder finds what this one compiled.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(./scripts/jobs.sh)}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
