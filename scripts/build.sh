#!/usr/bin/env bash
# Configures and builds into build/ (or $WINKORA_BUILD_DIR). Extra arguments
# name targets to build; none builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINKORA_BUILD_DIR:-$root/build}
jobs=${WINKORA_JOBS:-$(nproc)}

launcher=()
# A compiler cache, when one is installed, makes rebuilds after a pull cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
if [ $# -gt 0 ]; then
    targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$build" -j "$jobs" "${targets[@]}"
else
    cmake --build "$build" -j "$jobs"
fi
