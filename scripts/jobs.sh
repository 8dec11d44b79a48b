#!/usr/bin/env bash
# Prints how many compile jobs this machine holds: one per core, but no more than the free memory
# allows (a sanitizer compile takes about 1.2 GB, an optimised one about 0.8 GB).
set -euo pipefail
cores=$(nproc)
avail_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
per_job_kb=$((800 * 1024))
[[ ${GAME_SANITIZE:-0} == 1 ]] && per_job_kb=$((1200 * 1024))
by_memory=$((avail_kb / per_job_kb))
jobs=$((by_memory < cores ? by_memory : cores))
((jobs < 1)) && jobs=1
echo "$jobs"
