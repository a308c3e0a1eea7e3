#!/usr/bin/env bash
# The overlay viewer on a stored run of the dense set, in Chromium against the release service:
# the first sheet after opening the viewer, and the frames while zooming to 8 and panning.
# Usage: tools/bench/viewer_speed.sh [DENSE.pdf]   (default build/bench/dense-300.pdf)
set -euo pipefail
cd "$(dirname "$0")/../.."
dense="${1:-build/bench/dense-300.pdf}"
[ -f "$dense" ] || build/release/tools/planset/planset-dense "$dense"
dense="$(realpath "$dense")"
cd ui
npm run build >/dev/null
TESSARY_DENSE_PDF="$dense" TESSARY_BIN="$PWD/../build/release/cli/tessary" npx vitest run --config vitest.browser.config.ts tests/browser/overlay_viewer_speed.test.ts
