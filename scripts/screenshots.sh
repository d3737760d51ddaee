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
# A runtime folder of its own: a Winkora already running for this user would
# otherwise turn every start here into the refused second instance.
export XDG_RUNTIME_DIR=$WINKORA_DRIVES/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xvfb picks a free display itself, so several runs never share one.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$WINKORA_DRIVES" "$displayfile"' EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$displayfile")
[ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
sleep 1
# A home of its own, so the result sheet of the played lesson lands here.
HOME=$WINKORA_DRIVES/home "$program/winkora" --zoom 1 >/dev/null 2>&1 &
app=$!
sleep 3

# The menu is 640 x 480 pixels, centred: its top left corner is (320, 160).
shot() { sleep 1; import -window root "$out/$1.png"; echo "$out/$1.png"; }
shot signon
xdotool type --delay 50 "lena"; xdotool key Return
xdotool mousemove 552 364; shot menu-bubble         # over lesson picture 1
xdotool mousemove 860 420; shot menu-teacher         # over the teacher
xdotool mousemove 552 364 click 1; shot grid         # lesson 1 starts
xdotool mousemove 540 288 click 1; shot mono         # its first question after two information pages, Mono Choice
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
# The two information pages end with their "Weiter"; the other eight
# questions are given up with Return. Buttons stand six to a row, 72 pixels apart.
for button in "396 288" "468 288"; do
    xdotool mousemove $button click 1; sleep 1; xdotool mousemove 884 588 click 1
done
for button in "612 288" "684 288" "756 288" "396 360" "468 360" "540 360" "612 360" "684 360"; do
    xdotool mousemove $button click 1; sleep 1
    case "$button" in
    "612 360") xdotool mousemove 900 588 click 1; sleep 1 ;;   # Mono Choice: "Übernehmen" with nothing chosen
    esac
    xdotool key Return
    case "$button" in "684 288"|"612 360") sleep 1; xdotool key Escape ;; esac   # the judgement after 5 and 10
done
xdotool key Return; sleep 1                          # the last one, an open question: the empty-answer box
shot result
xdotool key Return
sleep 1; xdotool key Return                          # the error-file hint
kill $app 2>/dev/null || true; wait $app 2>/dev/null || true
# The result sheets the demo-course test leaves for the teacher, first pages.
command -v pdftoppm >/dev/null || apt-get install -y -qq poppler-utils >/dev/null
sheets=$(mktemp -d)
WINKORA_SHEET_COPY=$sheets QT_QPA_PLATFORM=offscreen \
    "${WINKORA_BUILD_DIR:-$root/build}/course/democourse_tests" everyLessonPlaysToItsResult >/dev/null 2>&1 || true
for lesson in 1 5; do
    [ -f "$sheets/lesson$lesson.pdf" ] || continue
    pdftoppm -png -r 80 -singlefile "$sheets/lesson$lesson.pdf" "$out/result-sheet-$lesson"
    echo "$out/result-sheet-$lesson.png"
done
rm -rf "$sheets"

# The help viewer and the about window, at zoom 1 and 1.5. Places are given
# in twips inside a window of the given size, centred on the 1280 x 800 screen.
click_at() { # ZOOM WINDOW_W WINDOW_H X Y (twips)
    local x y
    x=$(awk -v z="$1" -v w="$2" -v px="$4" 'BEGIN { printf "%d", (1280 - w / 15 * z) / 2 + px / 15 * z }')
    y=$(awk -v z="$1" -v h="$3" -v py="$5" 'BEGIN { printf "%d", (800 - h / 15 * z) / 2 + py / 15 * z }')
    xdotool mousemove "$x" "$y" click 1
}
for zoom in 1 1.5; do
    suffix=$([ "$zoom" = 1 ] && echo "" || echo "-zoom$zoom")
    "$program/winkora" --zoom "$zoom" >/dev/null 2>&1 &
    app=$!
    sleep 3
    xdotool type --delay 50 "lena"; xdotool key Return; sleep 1
    click_at "$zoom" 9600 7200 8400 2160; shot "help$suffix"                   # "Hilfe"
    click_at "$zoom" 9210 6375 847 5887; sleep 1                               # "Suchen"
    xdotool type --delay 50 "Winkel"; xdotool key Return; sleep 1
    xdotool key Return; shot "help-search$suffix"                              # the count box closed
    click_at "$zoom" 9210 6375 2287 5887; shot "help-keywords$suffix"          # "Stichwort"
    click_at "$zoom" 9210 6375 7986 5826                                       # "Abbrechen"
    click_at "$zoom" 9210 6375 8346 5886                                       # "Zurück"
    click_at "$zoom" 9600 7200 8400 840; shot "about$suffix"                   # "©"
    xdotool key space
    kill $app 2>/dev/null || true; wait $app 2>/dev/null || true
done

# Multiple Choice and the open question of lesson 1 (questions 4 and 5 of
# its grid), at zoom 1 and 1.5. Places are those at zoom 1; every window is
# centred, so a larger zoom moves a place away from the screen's centre by
# the same factor.
at() { awk -v x="$1" -v y="$2" -v z="$zoom" 'BEGIN { printf "%d %d", 640 + (x - 640) * z, 400 + (y - 400) * z }'; }
mv() { xdotool mousemove $(at "$1" "$2"); }
tick() { mv 338 $((406 + 32 * $1)); xdotool click 1; }   # check boxes 32 pixels apart from y 406
for zoom in 1 1.5; do
    suffix=$([ "$zoom" = 1 ] && echo "" || echo "-zoom$zoom")
    "$program/winkora" --zoom "$zoom" >/dev/null 2>&1 &
    app=$!
    sleep 3
    xdotool type --delay 50 "lena"; xdotool key Return; sleep 1
    mv 552 364; xdotool click 1; sleep 1                  # lesson 1
    mv 612 288; xdotool click 1; shot "multi$suffix"      # question 4
    tick 0; tick 2
    mv 908 588; xdotool click 1; shot "multi-retry$suffix"
    xdotool key Return
    tick 2; tick 4
    mv 908 588; xdotool click 1; shot "multi-feedback$suffix"
    xdotool key Escape; shot "multi-done$suffix"
    mv 908 588; xdotool click 1                           # "Weiter"
    mv 684 288; xdotool click 1; shot "open$suffix"       # question 5
    mv 640 512; xdotool click 1; xdotool type --delay 50 "45"
    mv 908 588; xdotool click 1; shot "open-retry$suffix"
    xdotool key Return; shot "open-feedback$suffix"
    mv 640 512; xdotool click 1; xdotool key ctrl+a; xdotool type --delay 50 "45"
    mv 908 588; xdotool click 1; sleep 1; xdotool key Return
    shot "open-fallback$suffix"
    mv 355 472; xdotool click 1
    mv 900 596; xdotool click 1; shot "open-fallback-done$suffix"
    xdotool key Return; sleep 1; xdotool key Escape
    shot "open-done$suffix"
    kill $app 2>/dev/null || true; wait $app 2>/dev/null || true
done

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
    click 6546 1926                                  # its question 6: Zuordnung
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
    click 3306 1926                                  # its question 3: Lückentext
    shot "gaptext$z"
    xdotool key 1; click 2167 5377                   # gap 1 gets "360°" (wrong)
    xdotool key 2; click 4567 5047                   # gap 2 gets "180°"
    shot "gaptext-filled$z"
    submit; shot "gaptext-retry$z"; xdotool key Return
    submit; shot "gaptext-compare$z"                 # the texts after the evaluation
    xdotool mousemove $(at 1920 6427) mousedown 1; shot "gaptext-entries$z"
    xdotool mouseup 1; shot "gaptext-compare-released$z"
    submit                                           # "Weiter"
    click 4386 1926                                  # question 4: Bilder zuordnen
    shot "pictures$z"
    drag 2003 5295 7599 3555 "pictures-drag$z"       # source 3 into frame 3
    drag 4801 5295 4801 3555                         # source 2 into frame 2
    shot "pictures-placed$z"
    submit; shot "pictures-retry$z"; xdotool key Return
    submit; shot "pictures-marks$z"
done

# The word games of Zuordnung lang (falling words, secret writing and its
# perforated stand-in, flash word), drawn by their own player at zoom 1 and 1.5.
screens=${WINKORA_BUILD_DIR:-$root/build}/questions/frm7_screens
if [ -x "$screens" ]; then
    "$screens" "$out"
    "$screens" "$out/zoom-1.5" 1.5
fi

# Feedback headlines, a message box and the information page (with its
# picture drawn from the drawing, and while the picture is pressed) at
# zoom 1 and 1.7.
zoomscreens=${WINKORA_BUILD_DIR:-$root/build}/app/zoom_screens
if [ -x "$zoomscreens" ]; then
    "$zoomscreens" "$program" "$out"
fi
