#!/usr/bin/env bash
# Installs what is needed, builds the command-line host, makes the sample
# design and renders it: `scripts/demo.sh [OUTPUT-FOLDER]` (default
# build/demo/out). Prints the path of the picture, where the built quorl
# is and how to install it.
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
echo "quorl:   $quorl (run it from there, or install it with the library:"
echo "         cmake --install $build --prefix ~/.local  puts it in ~/.local/bin;"
echo "         sudo cmake --install $build  puts it in /usr/local/bin)"
