#!/usr/bin/env bash
# Sets everything up, checks the layering of the sources, builds, and runs
# every test on SQLite and on a throwaway PostgreSQL server; among them each
# benchmark of bench/ once at a small size (the tests' build builds them), so
# that one which no longer builds or runs fails here.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
# Every include goes left in the layer order; no logic includes a window.
./scripts/check_layers.sh
# No two definitions of one qualified name at namespace scope: of a class,
# struct, union or enum, of an inline function or of an inline variable, in
# the sources and the tests' support.
./scripts/check_definitions.py
BUILD_DIR=${BUILD_DIR:-build}
# Compiled objects are shared between checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# The program, the test programs and the benchmarks.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAFTAR_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"

source scripts/pg_test_server.sh
trap pg_test_stop EXIT
pg_test_start

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# The benchmarks' runs (label bench) take DAFTAR_TEST_PG for their server half.
ctest --test-dir "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --output-on-failure --timeout 900 "$@"
