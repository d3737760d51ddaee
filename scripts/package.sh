#!/usr/bin/env bash
# Builds the Debian package of Winkora into build/ (or $WINKORA_BUILD_DIR):
# winkora_<version>_amd64.deb, to install with `apt install ./winkora_…deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINKORA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" package
"$root/scripts/build.sh" winkora-program winkora-kurs
cd "$build"
cpack -G DEB -B "$build/package" >"$build/package.log" 2>&1 || { cat "$build/package.log" >&2; exit 1; }
ls "$build"/package/winkora_*.deb
