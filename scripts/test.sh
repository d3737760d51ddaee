#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINKORA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" all
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "${WINKORA_JOBS:-$(nproc)}" --timeout 900
