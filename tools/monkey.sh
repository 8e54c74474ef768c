#!/usr/bin/env bash
# The long monkey run: builds the monkey with the address and undefined-behaviour sanitizers and
# runs several seeds side by side, each for the given number of events.
#
#   tools/monkey.sh [events per seed (default 250000)] [first seed (default 1)] [seeds (default 4)]
#
# Prints each seed's summary and the totals; exits non-zero on a soft lock, an error line, a crash
# or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-250000}
first=${2:-1}
count=${3:-4}
dir=build-asan
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_SANITIZE=address,undefined \
      -DVELMORIN_BENCH=OFF >/dev/null
ninja -C "$dir" -j "${JOBS:-4}" velmorin_monkey
logs=$(mktemp -d)
pids=()
for ((s = first; s < first + count; ++s)); do
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$dir/velmorin_monkey" --seed "$s" --events "$events" >"$logs/$s.log" 2>&1 &
    pids+=($!)
done
failed=0 crashes=0 total=0 locks=0 errors=0
for i in "${!pids[@]}"; do
    s=$((first + i))
    status=0
    wait "${pids[$i]}" || status=$?
    tail -n 25 "$logs/$s.log" | grep -v '^seed .*: .* events, .* frames' || true
    if ! grep -q "^seed $s done:" "$logs/$s.log"; then
        echo "seed $s: crashed or stopped (exit $status); see $logs/$s.log"
        crashes=$((crashes + 1))
        failed=1
        continue
    fi
    [ "$status" -ne 0 ] && failed=1
    line=$(grep "^seed $s done:" "$logs/$s.log")
    total=$((total + $(sed -E 's/.*done: ([0-9]+) events.*/\1/' <<<"$line")))
    locks=$((locks + $(sed -E 's/.* ([0-9]+) soft locks.*/\1/' <<<"$line")))
    errors=$((errors + $(sed -E 's/.* ([0-9]+) error lines.*/\1/' <<<"$line")))
done
echo "all seeds: $total events, $locks soft locks, $errors error lines, $crashes crashes (logs in $logs)"
exit $failed
