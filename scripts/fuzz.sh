#!/usr/bin/env bash
# Builds every libFuzzer target with clang, gathers their seed corpora
# (scripts/fuzz-seeds.sh) and runs each for SECONDS (default 60). Corpora are
# kept in build-fuzz/corpus/<target> between runs; crashes land in
# build-fuzz/crashes/ and make the script fail. Ends with a table of what
# each target did.
#   scripts/fuzz.sh [SECONDS]
# WINKORA_FUZZ_DIR names another build folder, WINKORA_JOBS the build's jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${WINKORA_FUZZ_DIR:-$root/build-fuzz}
case "$seconds" in
    '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
for tool in clang-14 clang++-14; do
    command -v "$tool" >/dev/null || { echo "$tool not found: run scripts/install-deps.sh all" >&2; exit 1; }
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DWINKORA_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzzers -j "${WINKORA_JOBS:-$(nproc)}"
"$root/scripts/fuzz-seeds.sh" "$build"

mkdir -p "$build/crashes"
status=0
summary=$(printf '%-20s %10s %6s %6s %12s %9s %7s  %s' target executions cov ft corpus 'peak RSS' 'exec/s' result)
for fuzzer in "$build"/fuzz/*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    log=$build/$name.log
    echo "== $name: $seconds s from $(find "$build/corpus/$name" -type f | wc -l) inputs"
    # Inputs up to 64 KB, or as long as the longest seed (a bank with pictures).
    longest=$(find "$build/corpus/$name" -type f -printf '%s\n' | sort -n | tail -n 1)
    maxlen=$((longest > 65536 ? longest : 65536))
    result=ok
    if ! QT_QPA_PLATFORM=offscreen "$fuzzer" "$build/corpus/$name" -max_total_time="$seconds" -max_len="$maxlen" \
            -timeout=30 -rss_limit_mb=2048 -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 \
            >"$log" 2>&1; then
        status=1
        result="CRASH (see $log)"
        echo "   $result"
    fi
    # The last status line libFuzzer printed and its closing figures.
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1 || true)
    field() { sed -nE "s/.*$1 ([^ ]+).*/\1/p" <<<"$last"; }
    final() { sed -nE "s/^stat::$1: *([0-9]+).*/\1/p" "$log"; }
    summary+=$(printf '\n%-20s %10s %6s %6s %12s %9s %7s  %s' "$name" "$(final number_of_executed_units)" \
        "$(field cov:)" "$(field ft:)" "$(field corp:)" "$(final peak_rss_mb) MB" "$(final average_exec_per_sec)" "$result")
done
echo
echo "$summary"
exit $status
