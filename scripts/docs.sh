#!/usr/bin/env bash
# Builds the API reference from the public headers:
#   scripts/docs.sh [OUTPUT-FOLDER]    (default build/docs; open html/index.html)
# Fails when Doxygen warns, for example about a public member without a
# comment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/docs}" && cd "${1:-$root/build/docs}" && pwd)
cd "$root"
"$root/scripts/setup-deps.sh"
rm -rf "$out/html" "$out/warnings.txt"
version=$(sed -n 's/^project(quorl VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
settings=$(cat docs/reference/Doxyfile
           echo "PROJECT_NUMBER = $version"
           echo "OUTPUT_DIRECTORY = $out"
           echo "WARN_LOGFILE = $out/warnings.txt")
if ! doxygen - <<<"$settings" >/dev/null; then
  cat "$out/warnings.txt" >&2
  echo "docs: Doxygen failed; see the warnings above" >&2
  exit 1
fi
echo "reference: $out/html/index.html"
