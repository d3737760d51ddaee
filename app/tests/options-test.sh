#!/bin/sh
# Help and a wrong option end the program at once, and cleanly, every time:
# the start-up helpers must not be left working while the program ends.
program=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for i in 1 2 3 4 5; do
    "$program" --help >"$out" 2>&1 || { echo "--help failed:"; cat "$out"; exit 1; }
    grep -q "Aufruf:" "$out" || { echo "no German usage:"; cat "$out"; exit 1; }
    "$program" --gibt-es-nicht >"$out" 2>&1
    status=$?
    [ "$status" -eq 1 ] || { echo "a wrong option ended with $status"; exit 1; }
    grep -q "Unbekannte Option" "$out" || { echo "no German error:"; cat "$out"; exit 1; }
    if grep -q "QMutex" "$out"; then echo "ended while a helper still worked"; exit 1; fi
done
