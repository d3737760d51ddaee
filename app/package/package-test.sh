#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary folder as dpkg
# would install it, and checks that the unpacked program starts on its own
# course and that the course tool finds that course complete.
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
app=

cd "$build"
cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/winkora_*_amd64.deb)
echo "package: ${deb##*/}"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no Qt dependency declared"; exit 1; }

root=$work/root
for f in usr/bin/winkora usr/bin/winkora-kurs usr/lib/winkora/LEKTION0.VEK usr/lib/winkora/LEKTION5.VEK \
         usr/share/applications/winkora.desktop usr/share/icons/hicolor/scalable/apps/winkora.svg; do
    [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
# Libraries come from the system only, never from a folder the program
# happens to be started in.
! readelf -d "$root/usr/bin/winkora" "$root/usr/bin/winkora-kurs" | grep -E 'RPATH|RUNPATH' \
    || { echo "the programs carry a library search path"; exit 1; }
[ ! -e "$root/usr/lib/winkora/VEK.INI" ] || { echo "the package carries a settings file"; exit 1; }
# The results setting: a configuration file an upgrade keeps, found from the
# program folder.
grep -q '^Speichern=ja' "$root/usr/lib/winkora/ERGEBNIS.INI" || { echo "the results setting is not reachable"; exit 1; }
[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/winkora/ERGEBNIS.INI ] || { echo "the results setting is no conffile"; exit 1; }

# The course tool of the package finds the packaged course complete.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/winkora-kurs" check "$root/usr/lib/winkora"

# Started through its link without arguments, the program must come up on
# the packaged course and stay up (it waits for the pupil's name).
# A runtime folder of its own, so that a Winkora already running for this
# user (a test, a pupil) does not make it the refused second instance.
mkdir -m 700 "$work/runtime"
export WINKORA_DRIVES=$work/drives HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
"$root/usr/bin/winkora" >"$work/run.log" 2>&1 &
app=$!
# Start-up has made the per-user working folder once the sign-on is up; a
# busy machine may take a while.
for _ in $(seq 200); do
    [ -d "$work/drives/drive_c/VEK-TMP" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$app" 2>/dev/null; then
    echo "the unpacked program ended on its own:"; cat "$work/run.log"; exit 1
fi
[ -d "$work/drives/drive_c/VEK-TMP" ] \
    || { echo "the working folder was not made per user"; ls -R "$work/drives" 2>/dev/null; exit 1; }
sleep 1
if ! kill -0 "$app" 2>/dev/null; then
    echo "the unpacked program ended on its own:"; cat "$work/run.log"; exit 1
fi
# Its settings file shows which folder it took as its own: the installed one
# (only where it may write there; a pupil's program lives with the default).
if [ -w "$root/usr/lib/winkora" ]; then
    [ -e "$root/usr/lib/winkora/VEK.INI" ] || { echo "the program did not take the installed folder as its own"; exit 1; }
fi
echo "the unpacked program runs on its course"
