#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12 (run as root). Idempotent:
# apt-get update and install run only when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libmupdf-dev libfreetype-dev libharfbuzz-dev libjpeg-dev libopenjp2-7-dev libjbig2dec0-dev
  libgumbo-dev libmujs-dev zlib1g-dev
  libpcre2-dev nlohmann-json3-dev libcli11-dev libfmt-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libqpdf-dev libpng-dev libcairo2-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libssl-dev
  libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
  poppler-utils qpdf unzip libreoffice-calc-nogui ffmpeg chromium fonts-liberation2
  clang-14 libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver xvfb xauth dbus dbus-x11 python3-gi gir1.2-gtk-3.0
  desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Brand fonts of the deliverables, pinned by assets/brand/package-lock.json; installed once.
if ! command -v npm >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
brand="$(dirname "$0")/../assets/brand"
if [ ! -f "$brand/node_modules/geist/package.json" ] || [ ! -f "$brand/node_modules/@fontsource/newsreader/package.json" ]; then
  (cd "$brand" && npm ci --no-audit --no-fund --silent)
fi

# The official authentication client for the stand-in sign-in test, pinned by its lock file.
supabase="$(dirname "$0")/../tests/app/standin/supabase_js"
if [ ! -f "$supabase/node_modules/@supabase/supabase-js/package.json" ]; then
  (cd "$supabase" && npm ci --no-audit --no-fund --silent)
fi

# The interface's packages (bundler, client, fonts, browser-test driver), pinned by ui/package-lock.json.
ui="$(dirname "$0")/../ui"
if [ ! -f "$ui/node_modules/.package-lock.json" ] || ! cmp -s "$ui/package-lock.json" "$ui/node_modules/.package-lock.json.installed"; then
  (cd "$ui" && npm ci --no-audit --no-fund --silent && cp package-lock.json node_modules/.package-lock.json.installed)
fi
