#!/usr/bin/env bash
# Installs every Debian package the program, its tests and its benchmarks need.
# Safe to run again: packages already present are skipped quickly.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git lld
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins
  libgl-dev libxkbcommon-dev
  libzip-dev zlib1g-dev libssl-dev libjpeg-dev libxlsxwriter-dev libfreexl-dev libsqlite3-dev libpq-dev
  libgtest-dev libgmock-dev libbenchmark-dev libicu-dev libqpdf-dev
  postgresql postgresql-client
  fonts-noto-core fonts-farsiweb
  poppler-utils xlsx2csv sqlite3 python3-xlwt
  xvfb xauth
  cups-daemon cups-client libcups2-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
