#!/usr/bin/env bash
# tools/fuzz/run.sh [SECONDS]: builds the libFuzzer targets (the `fuzz` preset), writes the seed
# corpus from our own builders, and runs every target for SECONDS each (default 600), niced.
# The corpus grows in build/fuzz/corpus/<target>; a crash, leak or sanitizer report leaves its
# input in build/fuzz/findings/<target> and makes the script exit 1 after all targets ran.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
tools/setup.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
targets=$(cd tools/fuzz/targets && ls *.cpp | sed 's/\.cpp$//; s/_/-/g')
cmake --build --preset fuzz --target fuzz-seeds $(for t in $targets; do echo "fuzz-$t"; done)

work=build/fuzz
example=assets/example/Lakeside-LotF.pdf
"$work/tools/fuzz/fuzz-seeds" "$work/seeds" $( [ -f "$example" ] && echo "$example" )

failed=0
for t in $targets; do
  case "$t" in
    report|workbook|summary|overlay) seeds="$work/seeds/takeoff" ;;
    pipeline) seeds="$work/seeds/run" ;;
    *) seeds="$work/seeds/pdf" ;;
  esac
  # A whole run films a minute of walkthrough for each input: half a minute, not milliseconds,
  # and no slow-unit reports for that.
  limits=(-timeout=60)
  [ "$t" = pipeline ] && limits=(-timeout=300 -report_slow_units=300)
  corpus="$work/corpus/$t"
  findings="$work/findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== fuzz-$t for ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
      nice -n 10 "$work/tools/fuzz/fuzz-$t" "$corpus" "$seeds" \
        -max_total_time="$seconds" "${limits[@]}" -rss_limit_mb=3072 \
        -artifact_prefix="$findings/" -print_final_stats=1 2>"$work/fuzz-$t.log"; then
    failed=1
    echo "fuzz-$t found a problem: see $work/fuzz-$t.log and $findings"
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/fuzz-$t.log" || true
done
exit "$failed"
