#!/usr/bin/env bash
# Builds the record fuzzer with clang's libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs it for SECONDS seconds.
#   hooklib/fuzz/run.sh SECONDS [WORK_DIR]
# The corpus is kept in WORK_DIR (default: /tmp/dravik-fuzz) between runs and
# starts from the records record_seeds.cpp writes. In the Winkora tree,
# scripts/fuzz.sh builds and runs this fuzzer with the others.
set -euo pipefail
seconds=${1:?usage: run.sh SECONDS [WORK_DIR]}
work=${2:-/tmp/dravik-fuzz}
here=$(cd "$(dirname "$0")" && pwd)
core="$here/../core"
cxx=${CXX_FUZZ:-clang++-14}
command -v "$cxx" >/dev/null || { echo "$cxx not found: the fuzzer needs clang 14 with libFuzzer"; exit 1; }

mkdir -p "$work/corpus"
"$cxx" -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$core" "$here/record_fuzz.cpp" "$core/record.cpp" "$core/classify.cpp" "$core/menu_item.cpp" \
    "$core/caption.cpp" "$core/enlarge.cpp" \
    -o "$work/record_fuzz"
"$cxx" -std=c++20 -O1 -Wall -Wextra -I"$core" "$here/record_seeds.cpp" "$core/menu_item.cpp" -o "$work/record_seeds"
"$work/record_seeds" "$work/corpus"
cd "$work"
./record_fuzz -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 corpus
