#!/usr/bin/env bash
# Lists the tracked C++ files that clang-format would change, and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror 2>&1 | grep -oE '^[^:]+\.(cpp|h)' | sort -u || true)
if [[ -n $bad ]]; then
  echo "These files are not formatted (run: clang-format -i FILE):"
  echo "$bad"
  exit 1
fi
