#!/usr/bin/env bash
# Builds the benchmarks (optimised), runs every program in build/bench/bench
# and ends with one table of the rows the programs mark "summary|": the
# work, the median of its per-pair ratios, their spread and the aim.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORL_BUILD_TESTS=OFF -DQUORL_BUILD_BENCH=ON >/dev/null
cmake --build "$build"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@" | tee >(grep '^summary|' | sed "s/^summary|/$(basename "$program")|/" >>"$summary")
done
sleep 1  # the tee's filters finish writing
echo
echo "== Summary: ratios are medians of paired runs, spread min-max ($(date -u +%F))"
awk -F'|' 'BEGIN { printf "%-14s %-58s %10s %22s %10s\n", "program", "work", "median", "spread", "aim" }
           { printf "%-14s %-58s %10s %22s %10s\n", $1, $2, $3, $4, $5 }' "$summary"
