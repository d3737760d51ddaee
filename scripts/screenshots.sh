#!/usr/bin/env bash
# Takes screenshots of Winkora under Xvfb: sign-on, menu with a bubble, a
# running grid, the judgement and the result window. Needs a built program
# folder (scripts/build.sh) and installs xdotool and imagemagick if missing.
# Usage: scripts/screenshots.sh [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots}
program=${WINKORA_BUILD_DIR:-$root/build}/winkora
mkdir -p "$out"
for tool in xdotool import Xvfb; do
    command -v "$tool" >/dev/null || { apt-get install -y -qq xdotool imagemagick xvfb >/dev/null; break; }
done

export WINKORA_DRIVES=$(mktemp -d)
export DISPLAY=:91
Xvfb "$DISPLAY" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$WINKORA_DRIVES"' EXIT
sleep 1
"$program/winkora" >/dev/null 2>&1 &
app=$!
sleep 3

# The menu is 640 x 480 pixels, centred: its top left corner is (320, 160).
shot() { sleep 1; import -window root "$out/$1.png"; echo "$out/$1.png"; }
shot signon
xdotool type --delay 50 "lena"; xdotool key Return
xdotool mousemove 552 364; shot menu-bubble         # over lesson picture 1
xdotool mousemove 860 420; shot menu-teacher         # over the teacher
xdotool mousemove 552 364 click 1; shot grid         # lesson 1 starts
xdotool mousemove 396 288 click 1; shot mono         # its first question, Mono Choice
xdotool mousemove 620 592; shot mono-hover           # over the preview picture
xdotool click 1; sleep 1; xdotool key Return         # accept the deduction
shot viewer; xdotool key Escape                      # the picture viewer
xdotool mousemove 346 480 click 1                    # "stumpfer Winkel"
xdotool mousemove 900 588 click 1; shot extra        # "Übernehmen": the extra picture first
xdotool key Escape; shot feedback
xdotool key Escape; shot mono-done
xdotool mousemove 900 588 click 1                    # "Weiter"
xdotool mousemove 878 472 click 1; shot judgement    # "Ergebnis"
xdotool key Escape
for button in 468 540 612; do                        # the other three questions
    xdotool mousemove "$button" 288 click 1; sleep 1; xdotool key Return
done
shot result
xdotool key Return

# The word games of Zuordnung lang (falling words, secret writing and its
# perforated stand-in, flash word), drawn by their own player at zoom 1 and 1.5.
screens=${WINKORA_BUILD_DIR:-$root/build}/questions/frm7_screens
if [ -x "$screens" ]; then
    "$screens" "$out"
    "$screens" "$out/zoom-1.5" 1.5
fi
