#!/usr/bin/env bash
# Installs the Debian packages a purpose needs; each package is listed once,
# under the first purpose that needs it. Safe to run again: what is there is
# skipped.
#   install-deps.sh run      build and run Winkora (compiler, Qt, fonts)
#   install-deps.sh package  also build the Debian package
#   install-deps.sh all      also every test, fuzzer and the Windows cross
#                            build with wine (the default)
set -euo pipefail

run=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-image-formats-plugins
    qt6-svg-dev libqt6svg6 libxcb1-dev libfontconfig-dev
    fonts-liberation2 fonts-dejavu-core
    libacl1-dev
)
# CPack's Debian generator reads the programs' libraries with
# dpkg-shlibdeps (dpkg-dev, which calls objdump from binutils) and tells
# programs from other files with `file`; strip makes the package small.
# The teacher program, which the package ships, draws its charts with
# Qt Charts; Debian's qt6-charts-dev does not pull in the Qt OpenGL
# headers its CMake files need, so they are named here.
package=(
    dpkg-dev binutils file
    qt6-charts-dev libqt6opengl6-dev
)
test=(
    git
    libgtest-dev libgmock-dev
    clang-14 libfuzzer-14-dev libclang-rt-14-dev
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    wine64 wine xvfb xauth
    poppler-utils
    libxml2-utils
)

case "${1:-all}" in
    run) packages=("${run[@]}") ;;
    package) packages=("${run[@]}" "${package[@]}") ;;
    all) packages=("${run[@]}" "${package[@]}" "${test[@]}") ;;
    *) echo "usage: $0 [run|package|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this script as root (or install them with apt-get)." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
