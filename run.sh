#!/usr/bin/env bash
# Sets everything up, builds, and starts the program on its embedded SQLite
# database in the data folder (DAFTAR_DATA, else the user's data folder).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
# Compiled objects are shared between checkouts in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target daftar
exec "$BUILD_DIR/daftar" "$@"
