#!/usr/bin/env bash
# Fuzzes the loaders. Builds the libFuzzer programs with clang and
# QUORL_BUILD_FUZZ in their own build dir, writes the seed corpora, runs each
# target for the given time (several at once) and reports, per target,
# executions, time, coverage (edges after the seeds -> at the end),
# findings and corpus size.
#   scripts/fuzz.sh [seconds] [targets...]        (default 60 s, every target)
# Environment: QUORL_FUZZ_BUILD (build dir, default build/fuzz),
# QUORL_FUZZ_JOBS (targets at once, default 4). The fuzzers run at the
# lowest priority, as the machine is shared.
# Corpora grow in <build>/corpus/<target>, findings (crash-*, leak-*,
# timeout-*, oom-*) land in <build>/findings/<target>/, logs in <build>/logs/.
# A run keeps going after a finding (libFuzzer's fork mode), so one run
# collects every kind of fault it meets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
build=${QUORL_FUZZ_BUILD:-$root/build/fuzz}
jobs=${QUORL_FUZZ_JOBS:-4}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DQUORL_BUILD_FUZZ=ON -DQUORL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/fuzz_*; do targets+=("${f##*/fuzz_}"); done
fi

rm -rf "$build/seeds"
"$build/fuzz/quorl_fuzz_seeds" "$build/seeds"

# The programs link the sanitizer runtime as a shared library; it must come
# first in the process, before the C++ runtime that libFuzzer pulls in.
sanitizer_runtime=$(clang++ --print-file-name=libclang_rt.asan-x86_64.so)

run_target() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  cp -n "$build/seeds/$t"/* "$build/corpus/$t/" 2>/dev/null || true
  local inputs=("$build/corpus/$t")
  [ -d "$root/fuzz/regress/$t" ] && inputs+=("$root/fuzz/regress/$t")
  LD_PRELOAD=$sanitizer_runtime ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    nice -n 19 "$build/fuzz/fuzz_$t" "${inputs[@]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t/" >"$build/logs/$t.log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "no such target: $t" >&2; exit 2; }
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-16s %12s %8s %13s %9s %9s %s\n' target executions seconds coverage findings corpus bytes
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  # Edges covered when the seeds had run, and at the end.
  cov_first=$(grep -oE 'cov: [0-9]+' "$log" | head -1 | cut -d' ' -f2)
  cov_last=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  files=$(find "$build/corpus/$t" -type f | wc -l)
  bytes=$(du -sb "$build/corpus/$t" | cut -f1)
  findings=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-16s %12s %8s %13s %9s %9s %s\n' "$t" "${execs:-?}" "$seconds" "${cov_first:-?}->${cov_last:-?}" \
    "$findings" "$files" "$bytes"
  find "$build/findings/$t" -type f -printf '    %f\n' | sort | head -10
  if [ "$findings" -gt 10 ]; then echo "    ... and $((findings - 10)) more"; fi
done
