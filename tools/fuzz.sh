#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang (address and undefined-behaviour sanitizers) and runs each
# one for a while, side by side, one process each, starting from its seed corpus in tests/fuzz/corpus.
#
#   tools/fuzz.sh [seconds per target (default 600)] [targets...]
#
# New inputs go to build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/findings (the
# run of that target stops there; tools/fuzz.sh again goes on from the corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_transport_levels fuzz_bool_array fuzz_store_values)
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_FUZZ=ON \
    -DVELMORIN_WERROR=OFF -DVELMORIN_TESTS=OFF -DVELMORIN_BENCH=OFF >/dev/null
ninja -C "$dir" -j "${JOBS:-4}" "${targets[@]}"
mkdir -p "$dir/findings"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$t"
    (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "./tests/fuzz/$t" -max_total_time="$seconds" -artifact_prefix="findings/$t-" \
        -print_final_stats=1 "corpus/$t" "../tests/fuzz/corpus/$t" >"fuzz-$t.log" 2>&1) &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    t=${targets[$i]}
    wait "${pids[$i]}" || status=1
    runs=$(grep -h "stat::number_of_executed_units" "$dir/fuzz-$t.log" 2>/dev/null | tail -1 | awk '{print $2}')
    crashes=$(ls "$dir/findings" | grep -c "^$t-" || true)
    echo "$t: ${runs:-?} executions, $crashes findings (log $dir/fuzz-$t.log)"
done
exit $status
