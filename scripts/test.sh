#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then
# builds every fuzz target with clang in its own folder and runs each a few
# seconds on its seeds, so a change that breaks a fuzzer cannot pass unseen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINKORA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" all
"$root/scripts/build.sh"
status=0
(cd "$build" && ctest --output-on-failure -j "${WINKORA_JOBS:-$(nproc)}" --timeout 900) || status=1
WINKORA_FUZZ_DIR=${WINKORA_FUZZ_DIR:-$build-fuzz} "$root/scripts/fuzz.sh" "${WINKORA_FUZZ_SECONDS:-3}" || status=1
exit $status
