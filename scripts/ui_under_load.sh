#!/usr/bin/env bash
# Runs every window test program (build/tests/test_*_ui) several times in a row
# while busy workers keep the processors loaded, to show that the window tests
# wait for what the event loop brings instead of assuming it has come. Programs
# that take the PostgreSQL test server run on both engines (a throwaway server
# is started unless DAFTAR_TEST_PG is already set).
#
#   scripts/ui_under_load.sh [name-pattern ...]   e.g. banking invoicing
#
#   RUNS=10       runs of each program
#   LOAD=8        busy workers (stress-ng --cpu, else shell loops); 0 for none
#   BUILD_DIR     where the programs are built (build)
#
# Pinning and niceness are inherited: to keep some processors free run it as
#   taskset -c 2-7 nice -n 10 scripts/ui_under_load.sh
# Logs of failed runs are kept in a folder the summary names.
set -uo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-10}
LOAD=${LOAD:-8}
BUILD_DIR=${BUILD_DIR:-build}

programs=()
for p in "$BUILD_DIR"/tests/test_*_ui; do
  [ -x "$p" ] || continue
  if [ $# -gt 0 ]; then
    keep=
    for pattern in "$@"; do [[ $(basename "$p") == *"$pattern"* ]] && keep=1; done
    [ -n "$keep" ] || continue
  fi
  programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no window test programs in $BUILD_DIR/tests (build first)" >&2
  exit 2
fi

logs=$(mktemp -d /tmp/ui-under-load.XXXXXX)
workers=()
stop_all() {
  for pid in "${workers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  if [ -n "${started_pg:-}" ]; then pg_test_stop; fi
}
trap stop_all EXIT

if [ -z "${DAFTAR_TEST_PG:-}" ]; then
  source scripts/pg_test_server.sh
  pg_test_start >/dev/null || exit 2
  started_pg=1
fi

if [ "$LOAD" -gt 0 ]; then
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$LOAD" --quiet &
    workers+=($!)
    load_text="stress-ng --cpu $LOAD"
  else
    for _ in $(seq "$LOAD"); do
      (while :; do :; done) &
      workers+=($!)
    done
    load_text="$LOAD busy shell loops"
  fi
else
  load_text="none"
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
start=$(date +%s)
failures=0
for p in "${programs[@]}"; do
  name=$(basename "$p")
  failed=0
  for run in $(seq "$RUNS"); do
    log="$logs/$name.$run.log"
    if "$p" --gtest_brief=1 >"$log" 2>&1; then
      rm -f "$log"
    else
      failed=$((failed + 1))
      grep -E '^\[  FAILED  \]|Failure|Segmentation|Aborted' "$log" | head -5 | sed "s/^/  $name run $run: /"
    fi
  done
  failures=$((failures + failed))
  echo "$name: $RUNS runs, $failed failed"
done
wall=$(($(date +%s) - start))
echo "${#programs[@]} programs x $RUNS runs = $((${#programs[@]} * RUNS)) runs, $failures failed;" \
  "load: $load_text; affinity: $(taskset -pc $$ 2>/dev/null | sed 's/.*: //'); wall time: $((wall / 60)) min $((wall % 60)) s"
[ "$failures" -eq 0 ] && rmdir "$logs" 2>/dev/null || echo "logs of failed runs: $logs"
[ "$failures" -eq 0 ]
