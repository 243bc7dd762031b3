#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs every program in build/bench/bench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORL_BUILD_TESTS=OFF -DQUORL_BUILD_BENCH=ON >/dev/null
cmake --build "$build"
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@"
done
