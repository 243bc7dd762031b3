#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and benchmarks
# with. Idempotent and quiet: the package index is refreshed only when a
# package is missing. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  lib2geom-dev libboost-dev  # the reference of the Bezier benchmark (its headers need Boost)
  # OpenGL on Mesa through EGL, with GLU
  libegl-dev libgl-dev libglu1-mesa-dev libegl-mesa0 libgl1-mesa-dri
  libopengl-dev  # libOpenGL: GL without GLX
  # text: FreeType, fontconfig and real fonts (Latin, and a CJK serif for 宋体)
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-arphic-uming
  # image decoding, and PNG output row by row
  libgdk-pixbuf-2.0-dev libgdk-pixbuf2.0-bin libpng-dev
  # independent readers of the exported patterns (SVG, PDF, DXF) in the tests
  librsvg2-bin poppler-utils python3-ezdxf
  # the Debian packages (cpack -G DEB computes dependencies with dpkg-shlibdeps)
  dpkg-dev file
  # the API reference (scripts/docs.sh)
  doxygen
  # the editor's window, and the X server and input driver its tests run it
  # with; the server's core fonts let the editor's message boxes show
  libsdl2-dev xvfb xdotool xfonts-base
  # locale data: the tests read and write number texts under a comma-decimal locale
  locales
)
# Locales the tests run under, generated when missing.
test_locales=(de_DE.UTF-8)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  echo "setup-deps: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

for l in "${test_locales[@]}"; do
  # locale -a lists de_DE.UTF-8 as de_DE.utf8.
  listed="${l%%.*}.$(echo "${l#*.}" | tr -d '-' | tr '[:upper:]' '[:lower:]')"
  locale -a 2>/dev/null | grep -qx "$listed" && continue
  echo "setup-deps: generating the locale $l"
  "${sudo[@]}" localedef -i "${l%%.*}" -c -f "${l#*.}" "$l"
done
