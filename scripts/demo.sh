#!/usr/bin/env bash
# Installs what is needed, builds the command-line host, makes the sample
# design and renders it: `scripts/demo.sh [OUTPUT-FOLDER]` (default
# build/demo/out). Prints the path of the picture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/demo
out=${1:-$build/out}

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target quorl_cli >/dev/null
mkdir -p "$out"
quorl=$build/tools/quorl/quorl
"$quorl" demo -o "$out/sample.quorl"
"$quorl" render "$out/sample.quorl" -o "$out/sample.png" --curves
echo "picture: $out/sample.png"
