#!/usr/bin/env bash
# Installs what is missing, builds Winkora with the demo course and starts it.
# Only installing needs root. Started through sudo, the build and the program
# run as the user who called it: the pupil's working folder and results go
# to that user's home, and the build folder stays theirs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINKORA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" run

as_caller=()
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    as_caller=(runuser -u "$SUDO_USER" --)
fi
# A checkout or build folder the caller may not write to is built as root.
as_builder=("${as_caller[@]}")
if [ ${#as_caller[@]} -gt 0 ]; then
    writable=$root
    [ -e "$build" ] && writable=$build
    "${as_caller[@]}" test -w "$writable" || as_builder=()
fi
"${as_builder[@]}" "$root/scripts/build.sh" winkora-program
exec "${as_caller[@]}" "$build/winkora/winkora" "$@"
