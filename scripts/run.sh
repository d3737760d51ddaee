#!/usr/bin/env bash
# Installs what is missing, builds Winkora with the demo course and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" run
"$root/scripts/build.sh" winkora-program
exec "${WINKORA_BUILD_DIR:-$root/build}/winkora/winkora" "$@"
