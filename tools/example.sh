#!/usr/bin/env bash
# Builds the optimised CLI and runs the main job on the bundled example plan set: its five
# deliverables in ~/Documents/Tessary/{name}/v{n}/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessary example-planset
build/release/cli/tessary run assets/example/Lakeside-LotF.pdf "$@"
