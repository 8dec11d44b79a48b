#!/usr/bin/env bash
# Runs the whole test suite RUNS times (5 by default) while stress-ng keeps twice as many processes busy
# as the machine has cores, and prints each run's failures and the kill tests' own counts. A suite that
# passes here does not fail for a slow machine. For developers; CI does not run it.
#
# The build must be there already (./scripts/setup.sh). Environment: BUILD_DIR (default build), RUNS,
# JOBS (ctest's jobs, default one per core), LOAD (busy processes, default twice the cores). The load
# ends with the runs, and after at most LOAD_SECONDS (default 40 minutes) in any case.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v stress-ng >/dev/null 2>&1; then
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq stress-ng
  else
    echo "stress-ng is missing: sudo apt-get install -y stress-ng"
    exit 1
  fi
fi

build=${BUILD_DIR:-build}
runs=${RUNS:-5}
jobs=${JOBS:-$(nproc)}
load=${LOAD:-$((2 * $(nproc)))}
logs=$build/test-output/loaded-suite
mkdir -p "$logs"

stress-ng --cpu "$load" --timeout "${LOAD_SECONDS:-2400}s" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT
sleep 5

failed_runs=0
for ((run = 1; run <= runs; run++)); do
  start=$(date +%s)
  status=0
  ctest --test-dir "$build" -j "$jobs" --output-on-failure >"$logs/run-$run.txt" 2>&1 || status=$?
  cp "$build/Testing/Temporary/LastTest.log" "$logs/run-$run-all-output.log"
  summary=$(grep -E "tests passed|tests failed" "$logs/run-$run.txt" | tail -1)
  echo "run $run: $summary; $(($(date +%s) - start)) s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  grep -E "^[0-9]+ kills \(where they landed" "$logs/run-$run-all-output.log" | sed 's/^/  /' || true
  if ((status != 0)); then
    failed_runs=$((failed_runs + 1))
    sed -n '/The following tests FAILED/,$p' "$logs/run-$run.txt" | sed 's/^/  /'
  fi
done
echo "$runs runs under a load of $load busy processes on $(nproc) cores: $failed_runs with failures" \
  "(logs in $logs)"
((failed_runs == 0))
