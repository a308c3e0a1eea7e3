#!/usr/bin/env bash
# Builds the release preset, generates the 300-sheet dense set (written by our PDF builder and
# through Cairo), the 1,000- and 3,000-sheet dense sets and a 500 MiB set of scans, and runs
# every benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessary planset-dense planset-dense-cairo example-planset bench-read-pages bench-detect bench-analyze bench-writers bench-site bench-run bench-overlay bench-walkthrough bench-service bench-compare bench-scale planset-scanned ui tessary-desktop
mkdir -p build/bench
dense=build/bench/dense-300.pdf
[ -f "$dense" ] || build/release/tools/planset/planset-dense "$dense"
cairo=build/bench/dense-cairo-300.pdf
[ -f "$cairo" ] || build/release/tools/planset/cairo/planset-dense-cairo "$cairo"
dense1000=build/bench/dense-1000.pdf
[ -f "$dense1000" ] || build/release/tools/planset/planset-dense "$dense1000" --sheets 1000
dense3000=build/bench/dense-3000.pdf
[ -f "$dense3000" ] || build/release/tools/planset/planset-dense "$dense3000" --sheets 3000
scanned=build/bench/scanned-500.pdf
[ -f "$scanned" ] || build/release/tools/planset/planset-scanned "$scanned" --megabytes 500
(cd tools/bench/pdfjs && npm ci --no-audit --no-fund --silent)

echo "== Page reading =="
build/release/tools/bench/bench-read-pages "$dense"
build/release/tools/bench/bench-read-pages "$cairo"
echo
echo "== Item detection =="
build/release/tools/bench/bench-detect "$dense"
echo
echo "== Complete analysis =="
build/release/tools/bench/bench-analyze build/release/cli/tessary tools/bench/pdfjs/extract_text.mjs "$dense" "$cairo"
echo
echo "== Comparing two versions =="
build/release/tools/bench/bench-compare "$dense"
echo
echo "== Site model =="
build/release/tools/bench/bench-site "$dense"
echo
echo "== Deliverable writers =="
build/release/tools/bench/bench-writers build/release/cli/tessary assets/example/Lakeside-LotF.pdf
echo
echo "== Overlay and summary PDFs =="
build/release/tools/bench/bench-overlay build/release/cli/tessary "$dense" assets/example/Lakeside-LotF.pdf
echo
# The walkthrough films each set's real overlay: 1 index page for the 14-sheet example, 8 for
# the 300-sheet set (26 sheets on the first index page, 40 on each further one).
build/release/cli/tessary run assets/example/Lakeside-LotF.pdf --out build/bench/example-run >/dev/null
build/release/cli/tessary run "$dense" --out build/bench/dense-run >/dev/null
echo "== Sheet walkthrough =="
build/release/tools/bench/bench-walkthrough build/release/cli/tessary assets/example/Lakeside-LotF.pdf \
  --overlay build/bench/example-run/Overlay.pdf --index-pages 1 \
  --out build/bench/Walkthrough.mp4 --contact-sheet build/bench/walkthrough-contact-sheet.png
echo
echo "== Sheet walkthrough of the dense set (peak memory) =="
build/release/tools/bench/bench-walkthrough build/release/cli/tessary "$dense" \
  --overlay build/bench/dense-run/Overlay.pdf --index-pages 8 --out build/bench/Walkthrough-dense.mp4
echo
echo "== The whole run =="
build/release/tools/bench/bench-run build/release/cli/tessary assets/example/Lakeside-LotF.pdf "$dense"
echo
echo "== Scale: memory and time against the sheet count =="
build/release/tools/bench/bench-scale build/release/cli/tessary --dense300 "$dense" \
  --dense1000 "$dense1000" --dense3000 "$dense3000" --scanned "$scanned"
echo
# The overlays' first sheets: page 2 of the example's (1 index page), page 9 of the dense set's.
echo "== The service: runs, listing, files and overlay tiles =="
build/release/tools/bench/bench-service build/release/cli/tessary assets/example/Lakeside-LotF.pdf \
  build/bench/example-run/Overlay.pdf 2 build/bench/dense-run/Overlay.pdf 9 "$scanned"
echo
echo "== Overlay viewer in the browser (dense set) =="
tools/bench/viewer_speed.sh "$dense"
echo
echo "== A run through the interface =="
node tools/bench/interface_run.mjs build/release/cli/tessary
echo
echo "== First load of the interface =="
node tools/bench/first_load.mjs build/release/cli/tessary
echo
echo "== The 3D walk in the browser =="
node tools/bench/walk.mjs build/release/cli/tessary
echo
echo "== Saving the walk's video =="
node tools/bench/flyover.mjs build/release/cli/tessary
echo
echo "== The desktop app beside Chromium =="
tools/bench/desktop.sh
