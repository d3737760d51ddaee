#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for SECONDS (default
# 60). Corpora are kept in build-fuzz/corpus/<target>; crashes land in
# build-fuzz/crashes/ and make the script fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${WINKORA_FUZZ_DIR:-$root/build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DWINKORA_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers -j "${WINKORA_JOBS:-$(nproc)}"

mkdir -p "$build/crashes"
status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
    name=$(basename "$fuzzer")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    echo "== $name: $seconds s"
    if ! QT_QPA_PLATFORM=offscreen "$fuzzer" "$corpus" -max_total_time="$seconds" -max_len=65536 \
            -rss_limit_mb=2048 -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 2>"$build/$name.log"; then
        status=1
        echo "   CRASH (see $build/$name.log)"
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$name.log" | sed 's/^/   /' || true
done
exit $status
