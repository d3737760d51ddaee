#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary folder as dpkg
# would install it, and checks that the unpacked program starts on its own
# course and that the course tool finds that course complete.
# As root it also installs the package into a scratch system with dpkg,
# puts a school's own course in place and upgrades to a newer version over
# it: the school's course must stay and be the one the program plays.
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
# The teacher program with its own menu entry under Education.
lehrer=$root/usr/share/applications/winkora-lehrer.desktop
[ -x "$root/usr/bin/winkora-lehrer" ] || { echo "missing in the package: usr/bin/winkora-lehrer"; exit 1; }
grep -qx 'Name=Winkora für Lehrkräfte' "$lehrer" && grep -qx 'Exec=winkora-lehrer %f' "$lehrer" \
    && grep -q '^Categories=Education;' "$lehrer" || { echo "the teacher program's menu entry is wrong"; exit 1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$lehrer"; fi
# Libraries come from the system only, never from a folder the program
# happens to be started in.
! readelf -d "$root/usr/bin/winkora" "$root/usr/bin/winkora-kurs" "$root/usr/bin/winkora-lehrer" | grep -E 'RPATH|RUNPATH' \
    || { echo "the programs carry a library search path"; exit 1; }
[ ! -e "$root/usr/lib/winkora/VEK.INI" ] || { echo "the package carries a settings file"; exit 1; }
# The results setting: a configuration file an upgrade keeps, found from the
# program folder.
grep -q '^Speichern=ja' "$root/usr/lib/winkora/ERGEBNIS.INI" || { echo "the results setting is not reachable"; exit 1; }
[ "$(dpkg-deb -I "$deb" conffiles)" = "$(printf '/etc/winkora/ERGEBNIS.INI\n/etc/winkora/KURS.INI')" ] \
    || { echo "the results and course settings are no conffiles"; exit 1; }
grep -q '^Ordner=/var/lib/winkora/kurs$' "$root/usr/lib/winkora/KURS.INI" || { echo "the course setting is not reachable"; exit 1; }
! dpkg-deb -c "$deb" | grep -q '/var/lib/winkora' || { echo "the package owns the school's course folder"; exit 1; }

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
# The teacher program starts on its own and waits for the teacher.
"$root/usr/bin/winkora-lehrer" >"$work/lehrer.log" 2>&1 &
lehrer_pid=$!
sleep 2
kill -0 "$lehrer_pid" 2>/dev/null || { echo "the teacher program ended on its own:"; cat "$work/lehrer.log"; exit 1; }
kill "$lehrer_pid"; wait "$lehrer_pid" 2>/dev/null || true
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=

# Starts the program of an installed system and waits until it has settled
# its program folder (it writes its settings file there, as root may).
start_installed() {
    local sys=$1
    "$sys/usr/bin/winkora" >"$work/run.log" 2>&1 &
    app=$!
    for _ in $(seq 200); do
        [ -e "$sys/var/lib/winkora/kurs/VEK.INI" ] || [ -e "$sys/usr/lib/winkora/VEK.INI" ] && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}

if [ "$(id -u)" -ne 0 ]; then
    echo "upgrade with a school's course: skipped (dpkg needs root)"
    exit 0
fi
sys=$work/sys
mkdir -p "$sys/var/lib/dpkg/info" "$sys/var/lib/dpkg/updates" "$sys/var/lib/dpkg/triggers"
touch "$sys/var/lib/dpkg/status" "$sys/var/lib/dpkg/available"
# The scratch system has no Qt of its own; the programs use this machine's.
dpkg_sys() { dpkg --root="$sys" --force-depends --force-confdef --force-confold "$@" >>"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log"; exit 1; }; }
dpkg_sys -i "$deb"
# The school builds its course into the folder the setting names; here the
# setting is edited to point into the scratch system, as a school may edit it.
school=$sys/var/lib/winkora/kurs
mkdir -p "$school"
"$sys/usr/bin/winkora-kurs" build "$source_dir/course/kurs" "$school" >/dev/null
echo "Schulkurs" >"$school/SCHULE.TXT"
sed -i "s|^Ordner=.*|Ordner=$school|" "$sys/etc/winkora/KURS.INI"
before=$(cd "$school" && find . -type f -exec sha1sum {} + | sort)

cpack -G DEB -B "$work/newer" -D CPACK_PACKAGE_VERSION=99.0 >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
dpkg_sys -i "$(ls "$work"/newer/winkora_99.0_amd64.deb)"
[ "$(dpkg-query --admindir="$sys/var/lib/dpkg" -W -f='${Version}' winkora)" = 99.0 ] \
    || { echo "the newer version was not installed"; exit 1; }
[ "$(cd "$school" && find . -type f -exec sha1sum {} + | sort)" = "$before" ] \
    || { echo "the upgrade changed the school's course"; exit 1; }
grep -qx "Ordner=$school" "$sys/etc/winkora/KURS.INI" || { echo "the upgrade undid the school's course setting"; exit 1; }
[ -e "$sys/usr/lib/winkora/LEKTION0.VEK" ] || { echo "the upgrade lost the demo course"; exit 1; }

export WINKORA_DRIVES=$work/drives2 HOME=$work/home2
start_installed "$sys"
[ -e "$school/VEK.INI" ] && [ ! -e "$sys/usr/lib/winkora/VEK.INI" ] \
    || { echo "the program did not play the school's course"; cat "$work/run.log"; exit 1; }
# Without lesson files in it the folder is passed over for the demo course.
rm "$school"/LEKTION*.VEK "$school/VEK.INI"
start_installed "$sys"
[ -e "$sys/usr/lib/winkora/VEK.INI" ] || { echo "the program did not fall back to the demo course"; exit 1; }
echo "an upgrade keeps the school's course, and the program plays it"
