#!/usr/bin/env bash
# Builds the command-line host and runs its demo: `scripts/demo.sh [args]`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/demo

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DQUORL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quorl_cli >/dev/null
exec "$build/tools/quorl/quorl" demo "$@"
