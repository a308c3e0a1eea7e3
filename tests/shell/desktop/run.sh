#!/usr/bin/env bash
# The desktop window's tests on a private X display and a private D-Bus session bus.
set -euo pipefail
exec xvfb-run -a -s '-screen 0 1920x1200x24' dbus-run-session -- \
  node --test --test-reporter=spec "$(dirname "$0")/desktop.test.mjs"
