#!/usr/bin/env bash
# Gathers the seed corpus of every fuzz target of a fuzz build into
# BUILD/corpus/<target>, from files already in the tree, from the demo course
# as the course tool builds and exports it, and from the seed writers of the
# fuzz build (for inputs no file in the tree has). Seeds are named by their
# SHA-1, as libFuzzer names what it adds, so gathering again adds nothing
# twice. A fuzz target without seeds is an error: every target starts from
# real inputs, not from an empty corpus.
#   scripts/fuzz-seeds.sh BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: fuzz-seeds.sh BUILD}" && pwd)
corpus=$build/corpus
work=$build/seed-sources
rm -rf "$work"
mkdir -p "$work" "$corpus"

# The instrumented course tool: leaks at its end are no concern here.
kurs() {
    if ! ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$build/bin/winkora-kurs" "$@" >>"$work/kurs.log" 2>&1; then
        echo "winkora-kurs $* failed (see $work/kurs.log)" >&2
        return 1
    fi
}

# The demo course as the pupil program reads it.
course=$work/course
kurs build "$root/course/kurs" "$course"
# Its lessons as question banks of learning platforms, and the import tests'
# banks back as lesson sources.
mkdir -p "$work/banks" "$work/imported"
for lesson in "$root"/course/kurs/LEKTION?.json; do
    n=$(basename "$lesson" .json)
    n=${n#LEKTION}
    kurs export "$course" --lektion "$n" --format moodle "$work/banks/LEKTION$n.xml"
    kurs export "$course" --lektion "$n" --format gift "$work/banks/LEKTION$n.gift"
done
n=0
for bank in "$root"/tools/tests/data/*.xml "$root"/tools/tests/data/*.gift; do
    # A bank the import refuses as a whole (nothing our types can show) gives no lesson.
    kurs import "$bank" "$work/imported/$n" --lektion 1 2>/dev/null || true
    n=$((n + 1))
done
# The seed writers (instrumented like the rest of the build).
for writer in "$build"/fuzz-seeds/*; do
    mkdir -p "$work/$(basename "$writer")"
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$writer" "$work/$(basename "$writer")"
done

# seed TARGET FILE...: copies the files that exist into the target's corpus.
seed() {
    local target=$1 file sum
    shift
    mkdir -p "$corpus/$target"
    for file in "$@"; do
        [ -f "$file" ] || continue
        sum=$(sha1sum "$file")
        cp "$file" "$corpus/$target/${sum%% *}"
    done
}

shopt -s nullglob
questions=("$course"/*/*.00[0-9])
seed fuzz_lesson "$course"/LEKTION?.VEK
seed fuzz_record "$course"/LEKTION?.VEK "${questions[@]}" "$course"/VEKHELP.* "$course"/ZOTE.ASC
seed fuzz_infopage "$course"/*/*.000
seed fuzz_mono "$course"/*/*.001
seed fuzz_multi "$course"/*/*.002
seed fuzz_matching "$course"/*/*.003
seed fuzz_open "$course"/*/*.004
seed fuzz_gaptext "$course"/*/*.006
seed fuzz_longmatch "$course"/*/*.007
seed fuzz_pictures "$course"/*/*.009
seed fuzz_wordfilter "$course"/ZOTE.ASC
seed fuzz_helpfiles "$course"/VEKHELP.ASC "$course"/VEKHELP.LIS
seed fuzz_resultsfile "$work"/results_seeds/*
seed fuzz_wmf "$work"/wmf_seeds/*
seed fuzz_coursesource "$root"/course/kurs/LEKTION?.json "$work"/imported/*/LEKTION?.json
seed fuzz_gift "$root"/tools/tests/data/*.gift "$work"/banks/*.gift
seed fuzz_moodlexml "$root"/tools/tests/data/*.xml "$work"/banks/*.xml
# Any bytes make a random lesson; the course's files give inputs of many lengths.
seed fuzz_bankroundtrip "$course"/LEKTION?.VEK "$course"/*/*.00[1-4]
seed dravik_record_fuzz "$work"/dravik_record_seeds/*

status=0
for fuzzer in "$build"/fuzz/*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    files=("$corpus/$name"/*)
    if [ ${#files[@]} -eq 0 ]; then
        echo "no seeds for $name: add them in $0" >&2
        status=1
    fi
done
exit $status
