#!/usr/bin/env bash
# The desktop app's benchmark (tools/bench/desktop_bench.mjs) on a private X display and session
# bus, with the release build's programs.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec xvfb-run -a -s '-screen 0 1920x1200x24' dbus-run-session -- \
  node tools/bench/desktop_bench.mjs build/release/cli/tessary build/release/shell/tessary-desktop \
  assets/example/Lakeside-LotF.pdf
