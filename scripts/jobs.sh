#!/usr/bin/env bash
# Prints how many compile jobs this machine holds: one per core, but no more than the free memory
# allows. A job's memory is the peak resident size of the heaviest job, measured with GNU time over a
# clean build: 1.46 GB in the optimised build (the test units, compiled lighter, take about 1.3 GB, the
# heaviest game unit 1.1 GB); in the sanitizer build a test unit took up to 2.4 GB before the tests were
# compiled lighter, and the plan keeps that margin. Most jobs take less, but the test units come late in
# the build and together.
set -euo pipefail
cores=$(nproc)
avail_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
per_job_kb=$((1600 * 1024))
[[ ${GAME_SANITIZE:-0} == 1 ]] && per_job_kb=$((2500 * 1024))
by_memory=$((avail_kb / per_job_kb))
jobs=$((by_memory < cores ? by_memory : cores))
((jobs < 1)) && jobs=1
echo "$jobs"
