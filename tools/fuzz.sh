#!/bin/sh
# Runs the fuzzing targets of the deck reader and the configuration reader
# (built in BUILD by `make fuzz`) for RUNS inputs each, from a seed corpus of
# the test decks, the decks of fuzz/seeds and the configuration files, under AddressSanitizer and
# UndefinedBehaviorSanitizer. The campaign starts afresh every time with the
# fixed SEED, on one thread, so that the same build fuzzes much the same inputs;
# SECONDS (0: none) caps each target's time. A crash, a leak, undefined
# behaviour or an input that runs longer than 900 s fails the campaign (a
# legal deck grown to 400000 directions beside plates takes 300 s under the
# sanitizers; the engine's timing decisions make a campaign's inputs vary from
# run to run, so such a deck may come at any time): its
# input is kept in BUILD/campaign/findings.
#
# Usage: tools/fuzz.sh BUILD RUNS SECONDS SEED
set -e
cd "$(dirname "$0")/.."
build=$1
runs=$2
seconds=$3
seed=$4
work=$build/campaign

rm -rf "$work"
for dir in seeds/deck seeds/config corpus/deck corpus/config findings; do
    mkdir -p "$work/$dir"
done
# Seeds are named after their paths: several folders hold a dipole.nec. The
# test decks mostly stop at a card; fuzz/seeds holds small decks that run the
# plates, layers, cylinders, field components and field sources through.
for file in engine/tests/data/*.nec engine/tests/data/iterative/*.nec examples/*.nec \
    fuzz/seeds/*.nec; do
    cp "$file" "$work/seeds/deck/$(echo "$file" | tr / _)"
done
for file in engine/tests/data/config/*.cfg engine/tests/data/iterative/*.cfg; do
    cp "$file" "$work/seeds/config/$(echo "$file" | tr / _)"
done

for reader in deck config; do
    echo "== Fuzzing the $reader reader: $runs inputs, seed $seed"
    log=$work/$reader.log
    if ! OMP_NUM_THREADS=1 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/orvo_${reader}_fuzzer" -seed="$seed" -runs="$runs" \
        -max_total_time="$seconds" -timeout=900 -rss_limit_mb=4096 -max_len=4096 \
        -close_fd_mask=1 -dict="fuzz/$reader.dict" -artifact_prefix="$PWD/$work/findings/" \
        "$work/corpus/$reader" "$work/seeds/$reader" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "== The $reader reader failed; the input is in $work/findings"
        exit 1
    fi
    grep '^Done' "$log"
done
