#!/usr/bin/env bash
# Takes screenshots of Winkora under Xvfb: sign-on, menu with a bubble, a
# running grid, the judgement and the result window, and the Zuordnung,
# Lückentext and Bilder-zuordnen windows at zoom 1 and 1.5. Needs a built program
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
export DISPLAY=${SCREENSHOT_DISPLAY:-:91}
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
for button in 468 540; do                            # questions 2 and 3
    xdotool mousemove "$button" 288 click 1; sleep 1; xdotool key Return
done
xdotool mousemove 612 288 click 1; sleep 1           # question 4: Zuordnung, answered right
for word in spitz recht stumpf gestreckt überstumpf; do
    xdotool type --delay 50 "$word"; xdotool key Return
done
xdotool mousemove 900 588 click 1; sleep 1; xdotool key Escape
xdotool mousemove 900 588 click 1                    # "Weiter"
shot result
xdotool key Return

# Zuordnung, Lückentext and Bilder zuordnen, at zoom 1 and 1.5. Each lesson
# starts afresh; places are twips in the 9600 x 7200 windows, which stand
# centred on the screen like the menu.
restart() {
    kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true
    "$program/winkora" --zoom "$zoom" >/dev/null 2>&1 &
    app=$!
    sleep 3
    xdotool key ctrl+a; xdotool type --delay 50 "lena"; xdotool key Return; sleep 1
}
at() { awk -v z="$zoom" -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", (1280 - 640 * z) / 2 + x * z / 15, (800 - 480 * z) / 2 + y * z / 15 }'; }
click() { xdotool mousemove $(at "$1" "$2") click 1; sleep 1; }
drag() {    # from (x1, y1) to (x2, y2) with the left button held
    xdotool mousemove $(at "$1" "$2") mousedown 1; sleep 0.3
    xdotool mousemove $(at $((($1 + $3) / 2)) $((($2 + $4) / 2))); sleep 0.3
    xdotool mousemove $(at "$3" "$4"); sleep 0.3
    [ -n "${5:-}" ] && shot "$5"
    xdotool mouseup 1; sleep 0.5
}
submit() { click 8707 6427; }                        # "Übernehmen" and "Weiter"
for zoom in 1 1.5; do
    z=$([ "$zoom" = 1 ] && echo "" || echo "-zoom$zoom")
    restart
    click 3487 3067                                  # lesson 1
    click 4386 1926                                  # its question 4: Zuordnung
    shot "matching$z"
    xdotool type --delay 80 "spitz"; xdotool key Return   # solved: blue on grey
    xdotool type --delay 80 "rech"; xdotool key Return    # a good start: green
    xdotool type --delay 80 "stumpx"                       # red
    shot "matching-colours$z"
    submit; shot "matching-retry$z"; xdotool key Return
    submit; shot "matching-feedback$z"; xdotool key Escape
    shot "matching-done$z"

    restart
    click 5227 3855                                  # lesson 2
    click 1146 1926                                  # its question 1: Lückentext
    shot "gaptext$z"
    xdotool key 1; click 2167 5377                   # gap 1 gets "360°" (wrong)
    xdotool key 2; click 4567 5047                   # gap 2 gets "180°"
    shot "gaptext-filled$z"
    submit; shot "gaptext-retry$z"; xdotool key Return
    submit; shot "gaptext-compare$z"                 # the texts after the evaluation
    xdotool mousemove $(at 1920 6427) mousedown 1; shot "gaptext-entries$z"
    xdotool mouseup 1; shot "gaptext-compare-released$z"
    submit                                           # "Weiter"
    click 2226 1926                                  # question 2: Bilder zuordnen
    shot "pictures$z"
    drag 2003 5295 7599 3555 "pictures-drag$z"       # source 3 into frame 3
    drag 4801 5295 4801 3555                         # source 2 into frame 2
    shot "pictures-placed$z"
    submit; shot "pictures-retry$z"; xdotool key Return
    submit; shot "pictures-marks$z"
done
