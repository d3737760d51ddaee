#!/usr/bin/env bash
# Takes screenshots of Winkora under Xvfb: sign-on, menu with a bubble, a
# running grid, the judgement and the result window. Needs a built program
# folder (scripts/build.sh) and installs xdotool and imagemagick if missing.
# Usage: scripts/screenshots.sh [OUTDIR] [ZOOM]   (ZOOM as the program's --zoom)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
zoom=${2:-1}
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
"$program/winkora" --zoom "$zoom" >/dev/null 2>&1 &
app=$!
sleep 3

# The menu is 640 x 480 pixels, centred: its top left corner is (320, 160).
# Places below are those at zoom 1; every window is centred, so a larger
# zoom moves a place away from the screen's centre by the same factor.
shot() { sleep 1; import -window root "$out/$1.png"; echo "$out/$1.png"; }
at() { awk -v x="$1" -v y="$2" -v z="$zoom" 'BEGIN { printf "%d %d", 640 + (x - 640) * z, 400 + (y - 400) * z }'; }
mv() { xdotool mousemove $(at "$1" "$2"); }
shot signon
xdotool type --delay 50 "lena"; xdotool key Return
mv 552 364; shot menu-bubble         # over lesson picture 1
mv 860 420; shot menu-teacher         # over the teacher
mv 552 364; xdotool click 1; shot grid         # lesson 1 starts
mv 396 288; xdotool click 1; shot mono         # its first question, Mono Choice
mv 620 592; shot mono-hover           # over the preview picture
xdotool click 1; sleep 1; xdotool key Return         # accept the deduction
shot viewer; xdotool key Escape; sleep 1             # the picture viewer
mv 340 480; xdotool click 1                    # "stumpfer Winkel", on the button itself
mv 900 588; xdotool click 1; shot extra        # "Übernehmen": the extra picture first
xdotool key Escape; shot feedback
xdotool key Escape; shot mono-done
mv 900 588; xdotool click 1                    # "Weiter"
mv 878 472; xdotool click 1; shot judgement    # "Ergebnis"
xdotool key Escape

# Multiple Choice: the check boxes stand 32 pixels apart from y 406.
tick() { mv 338 $((406 + 32 * $1)); xdotool click 1; }
mv 468 288; xdotool click 1; shot multi              # question 2
tick 0; tick 2                                       # 95° right, 90° wrong, two missing
mv 908 588; xdotool click 1; shot multi-retry        # three errors, one attempt left
xdotool key Return
tick 2; tick 4                                       # one right box still missing
mv 908 588; xdotool click 1; shot multi-feedback     # one error: partial credit
xdotool key Escape; shot multi-done
mv 908 588; xdotool click 1                          # "Weiter"

# Open question: a known wrong answer twice, then the fallback choice.
mv 540 288; xdotool click 1; shot open               # question 3
mv 640 512; xdotool click 1; xdotool type --delay 50 "45"
mv 908 588; xdotool click 1; shot open-retry         # "Versuche es noch einmal!"
xdotool key Return; shot open-feedback               # the wrong answer's feedback
mv 640 512; xdotool click 1; xdotool key ctrl+a; xdotool type --delay 50 "45"
mv 908 588; xdotool click 1; sleep 1; xdotool key Return
shot open-fallback
mv 355 472; xdotool click 1                          # "90°"
mv 900 596; xdotool click 1; shot open-fallback-done # "Mit ein wenig Hilfe . . ."
xdotool key Return; sleep 1; xdotool key Escape      # the extra picture
shot open-done
mv 908 588; xdotool click 1                          # "Weiter"

mv 612 288; xdotool click 1; sleep 1; xdotool key Return  # the last question
shot result
xdotool key Return
