#!/usr/bin/env bash
# Runs the whole suite as `make test` does (the test preset's build, then ctest) while every
# core also spins a busy loop, as a shared CI machine would be. The busy loops start once the
# build is done and end with the script, however it ends.
#   JOBS   parallel build and test jobs (default: the number of cores)
#   BUSY   busy loops (default: the number of cores)
#   RUNS   times the suite runs in a row (default: 1)
# Arguments go to ctest (e.g. -R shell_tests for the journeys alone).
set -u
cd "$(dirname "$0")/.." || exit 2
cores=$(nproc)
jobs=${JOBS:-$cores}
busy=${BUSY:-$cores}
runs=${RUNS:-1}

spinners=()
stop_spinners() {
  for pid in "${spinners[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${spinners[@]}"; do
    wait "$pid" 2>/dev/null
  done
  spinners=()
}
trap stop_spinners EXIT
trap 'exit 130' INT TERM HUP

scripts/install-deps.sh || exit 1
cmake --preset test || exit 1
cmake --build --preset test -j "$jobs" || exit 1

for _ in $(seq "$busy"); do
  ( trap - INT TERM HUP; while :; do :; done ) &
  spinners+=("$!")
done
echo "== ${#spinners[@]} busy loops on $cores cores"

status=0
for run in $(seq "$runs"); do
  start=$(date +%s)
  QT_QPA_PLATFORM=offscreen ctest --preset test -j "$jobs" "$@"
  result=$?
  echo "== run $run of $runs: $( [ $result = 0 ] && echo passed || echo FAILED ) in $(( $(date +%s) - start )) s"
  [ $result = 0 ] || status=1
done
exit $status
