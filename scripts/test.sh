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
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
