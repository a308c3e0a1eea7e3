#!/usr/bin/env bash
# Builds the optimised CLI and runs the main job on the bundled example plan set.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessary example-planset
build/release/cli/tessary analyze assets/example/Lakeside-LotF.pdf "$@"
