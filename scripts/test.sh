#!/usr/bin/env bash
# The test command: installs what the build needs, configures and builds
# from scratch, and runs every test.
#   scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
[ $# -gt 0 ] && shift

"$root/scripts/setup-deps.sh"
rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DQUORL_BUILD_TESTS=ON "$@"
cmake --build "$build"
if ctest --test-dir "$build" --output-on-failure -j "$(nproc)"; then
  exit 0
fi
# Under the sanitizers, LeakSanitizer's thread-stopping tracer now and then
# crashes ("Tracer caught signal 11") while Mesa's rasteriser threads run,
# after the test itself has passed. When that is what happened, the failed
# tests run once more and are named, so that the flakiness stays in sight;
# any other failure stands.
temporary=$build/Testing/Temporary
grep -q 'Tracer caught signal' "$temporary/LastTest.log" || exit 1
failed=$(sed -n 's/^[0-9]*://p' "$temporary"/LastTestsFailed*.log | tr '\n' ' ')
echo "LeakSanitizer's tracer crashed; running once more: $failed"
ctest --test-dir "$build" --output-on-failure --rerun-failed
echo "Passed when run again: $failed"
