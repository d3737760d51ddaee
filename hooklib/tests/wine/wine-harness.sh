#!/usr/bin/env bash
# Runs Windows test programs under wine64 on a private X server.
#   wine-harness.sh setup   STATE_DIR     start Xvfb and a persistent wineserver, boot the prefix
#   wine-harness.sh run     STATE_DIR EXE [ARGS...]   run one program (bounded time)
#   wine-harness.sh cleanup STATE_DIR     stop wine and Xvfb
# WINE64 and WINESERVER name the binaries; the prefix lives in STATE_DIR.
set -u
cmd=$1
state=$2
shift 2
WINE64=${WINE64:-wine64}
WINESERVER=${WINESERVER:-wineserver}
export WINEPREFIX="$state/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompts for Mono or Gecko

stop_all() {
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1 &
    local waiter=$!
    sleep 0.2
    for _ in $(seq 50); do kill -0 "$waiter" 2>/dev/null || break; sleep 0.1; done
    kill "$waiter" 2>/dev/null
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null
        rm -f "$state/xvfb.pid"
    fi
}

case "$cmd" in
setup)
    [ -d "$state" ] && stop_all
    rm -rf "$state"
    mkdir -p "$state"
    # Xvfb picks a free display and writes its number to fd 3.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$state/display" >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do [ -s "$state/display" ] && break; sleep 0.1; done
    if [ ! -s "$state/display" ]; then echo "Xvfb did not start"; stop_all; exit 1; fi
    export DISPLAY=":$(head -n1 "$state/display")"
    # A persistent server keeps the desktop between the test programs.
    "$WINESERVER" -p >/dev/null 2>&1 </dev/null
    timeout 600 "$WINE64" wineboot -i >"$state/wineboot.log" 2>&1 </dev/null || { echo "wineboot failed"; cat "$state/wineboot.log"; stop_all; exit 1; }
    # A crashing test program must not wait for a click on a crash dialog.
    timeout 120 "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >>"$state/wineboot.log" 2>&1 </dev/null
    # One virtual desktop window instead of managed X windows: without a
    # window manager, wine waits seconds for every top-level window to hide.
    timeout 120 "$WINE64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f \
        >>"$state/wineboot.log" 2>&1 </dev/null
    timeout 120 "$WINE64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f \
        >>"$state/wineboot.log" 2>&1 </dev/null
    # Restart so the desktop process comes up with these settings.
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    "$WINESERVER" -p >/dev/null 2>&1 </dev/null
    timeout 300 "$WINE64" wineboot >>"$state/wineboot.log" 2>&1 </dev/null
    echo "wine prefix ready on $DISPLAY"
    ;;
run)
    if [ ! -s "$state/display" ]; then echo "wine harness not set up"; exit 1; fi
    export DISPLAY=":$(head -n1 "$state/display")"
    timeout -k 10 180 "$WINE64" "$@" </dev/null
    status=$?
    # Wine's own messages are silenced; say at least how the run ended and
    # whether the desktop was still there.
    if [ "$status" -ne 0 ]; then
        echo "wine64 $* ended with $status"
        kill -0 "$(cat "$state/xvfb.pid" 2>/dev/null)" 2>/dev/null || echo "the X server is gone"
        pgrep -f wineserver >/dev/null || echo "no wineserver runs"
    fi
    exit "$status"
    ;;
cleanup)
    stop_all
    echo "wine stopped"
    ;;
*)
    echo "usage: $0 setup|run|cleanup STATE_DIR ..." >&2
    exit 2
    ;;
esac
