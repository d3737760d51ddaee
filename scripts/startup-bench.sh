#!/usr/bin/env bash
# What a pupil waits for: the time from starting the real program to the
# sign-on on screen (after the backdrop), under Xvfb, next to an empty Qt
# Widgets dialog started the same way; and the peak memory once the menu is
# shown, next to the empty dialog's. Runs alternate so drift hits all alike.
# A second yardstick, a dialog with one line of text and a name box, shows
# what any window that shows text pays for its fonts.
# All run with a session bus of their own, as on a desktop; without one
# (WINKORA_BENCH_BUS=none) every Qt program first tries to launch one for
# its accessibility bridge, and Winkora meets that before its first window.
# Usage: scripts/startup-bench.sh [RUNS]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINKORA_BUILD_DIR:-$root/build}
runs=${1:-10}
program=$build/winkora/winkora
empty=$build/bench/empty_dialog
text=$build/bench/text_dialog
watch=$build/bench/startwatch
[ -x "$watch" ] || { echo "build first: scripts/build.sh startwatch winkora empty_dialog text_dialog" >&2; exit 1; }
for tool in Xvfb xdotool dbus-daemon; do
    command -v "$tool" >/dev/null || apt-get install -y -qq xvfb xdotool dbus-daemon >/dev/null
done

work=$(mktemp -d)
# Xvfb picks a free display itself, so parallel runs never share one. With
# -noreset it keeps its screen between clients, as a desktop's server does;
# otherwise every run would pay for a freshly allocated frame buffer.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
bus=
trap 'kill $xvfb $bus 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
[ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
sleep 1
# The program keeps the pictures it draws at every start in the user's cache;
# the bench starts with an empty one of its own.
export WINKORA_DRIVES=$work/drives XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [ "${WINKORA_BENCH_BUS:-}" = none ]; then
    unset DBUS_SESSION_BUS_ADDRESS
else
    dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/buspid"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    bus=$(cat "$work/buspid")
fi

# Microseconds from exec until the given number of windows are mapped on the
# root window (Winkora: the backdrop, then the sign-on); the process is left
# running and its pid written to $work/pid. The watcher blocks on the X
# server's events, so it takes no processor time from the program it times.
time_to_window() {
    local windows=$1; shift
    "$watch" "$windows" "$@" 2>"$work/pid" || { echo "no window came up: $*" >&2; exit 1; }
}

# Ends the program last started and waits until it is gone, so runs never
# overlap (it is not this shell's child, so wait cannot do it).
stop() {
    local pid; pid=$(cat "$work/pid")
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# A pupil's first start on a machine: nothing kept yet.
first=$(time_to_window 2 "$program" --zoom 1); stop
: >"$work/a"; : >"$work/b"; : >"$work/c"
for i in $(seq "$runs"); do
    time_to_window 2 "$program" --zoom 1 >>"$work/a"; stop
    time_to_window 1 "$empty" >>"$work/b"; stop
    time_to_window 1 "$text" >>"$work/c"; stop
done
a=$(median <"$work/a"); b=$(median <"$work/b"); c=$(median <"$work/c")
printf 'start to the sign-on on screen (median of %d, microseconds): winkora %d   empty dialog %d   ratio %s\n' \
    "$runs" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')"
printf 'a dialog with one line of text and a name box: %d   ratio to the empty dialog %s\n' \
    "$c" "$(awk -v c="$c" -v b="$b" 'BEGIN {printf "%.2f", c / b}')"
printf 'first start, with no pictures kept yet (one run, microseconds): winkora %d\n' "$first"

# Peak memory with the menu on screen: sign on as a pupil, wait for the menu.
time_to_window 2 "$program" --zoom 1 >/dev/null; pid=$(cat "$work/pid")
sleep 0.5; xdotool type --delay 20 lena; xdotool key Return; sleep 1.5
menu_kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status"); stop
time_to_window 1 "$empty" >/dev/null; pid=$(cat "$work/pid"); sleep 0.5
empty_kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status"); stop
printf 'peak memory with the menu shown: winkora %d KiB   empty dialog %d KiB   ratio %s\n' \
    "$menu_kb" "$empty_kb" "$(awk -v a="$menu_kb" -v b="$empty_kb" 'BEGIN {printf "%.2f", a / b}')"

# The same as a new user meets it: the zoom chosen for the screen and no
# pictures kept yet.
rm -rf "$XDG_CACHE_HOME"
time_to_window 2 "$program" >/dev/null; pid=$(cat "$work/pid")
sleep 0.5; xdotool type --delay 20 lena; xdotool key Return; sleep 1.5
auto_kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status"); stop
printf 'the same at the automatic zoom, nothing kept yet: winkora %d KiB   ratio %s\n' \
    "$auto_kb" "$(awk -v a="$auto_kb" -v b="$empty_kb" 'BEGIN {printf "%.2f", a / b}')"
