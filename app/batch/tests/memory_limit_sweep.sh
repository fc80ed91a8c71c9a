#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dtf-batch under a limit on its address space (ulimit -v) in fine steps around the edge
# where the memory guard starts to let the run go, for N = 4097, 8001, 20001 and 50001,
# both methods, the sweep and the transform, never below the limit at which the program
# starts at all. Every run (the run alone: printing its log is a step of its own) must end
# with its result (exit 0, nothing on the error stream) or with the memory message (exit
# 1, that one line); never with a signal or any other message.
#   memory_limit_sweep.sh PATH/TO/dtf-batch [quick|full] [N ...]
# With "quick", the same 2 MiB steps over 8 MiB either side of the edge only, and the sweep
# (the slow method at large N) only for the two smaller tables: about a minute. Point
# counts after the mode sweep those tables only (the four above by default).
set -u
batch="$1"
quick="${2:-}"
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(4097 8001 20001 50001)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0
runs=0

# One run under a limit of $1 KiB; sets outcome to ok, message or what went wrong.
run_under() {
    local limit="$1"; shift
    bash -c 'ulimit -v "$0" && exec "$@"' "$limit" "$batch" "$@" --run \
        > "$work/out" 2> "$work/err" < /dev/null
    local status=$?
    runs=$((runs + 1))
    if [ $status -eq 0 ] && [ ! -s "$work/err" ] && [ ! -s "$work/out" ]; then
        outcome=ok
    elif [ $status -eq 1 ] && [ "$(cat "$work/err")" = "$message" ]; then
        outcome=message
    else
        outcome="status $status: $(head -c 200 "$work/err" | tr '\n' ' ')"
    fi
}

# The floor: the lowest limit (in 1 MiB steps) at which the program starts and runs a table
# of 8 points; below it the loader or the toolkit's start fail before any run.
message="error: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ 8 ТОЧЕК. / Уменьшите число точек."
low=16384 high=1048576
while [ $((high - low)) -gt 1024 ]; do
    mid=$(((low + high) / 2))
    run_under "$mid" -n 8
    if [ "$outcome" = ok ]; then high=$mid; else low=$mid; fi
done
floor=$high
echo "the program starts from about $floor KiB"

for n in "${sizes[@]}"; do
    message="error: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ $n ТОЧЕК. / Уменьшите число точек."
    for method in trapezoid simpson; do
        for fft in on off; do
            args=(-n "$n" --method "$method" --fft "$fft")
            if [ "$quick" = quick ] && [ "$fft" = off ] && [ "$n" -ge 20001 ]; then continue; fi
            # The edge: the lowest limit (in 4 MiB steps) at which the run goes through.
            low=$floor high=4194304
            while [ $((high - low)) -gt 4096 ]; do
                mid=$(((low + high) / 2))
                run_under "$mid" "${args[@]}"
                if [ "$outcome" = ok ]; then high=$mid; else low=$mid; fi
            done
            # Then 2 MiB steps from 32 MiB below it to 32 MiB above it (fewer where the sweep
            # of a large table takes long).
            span=32768 step=2048
            if [ "$fft" = off ] && [ "$n" -ge 20001 ]; then span=4096; fi
            if [ "$quick" = quick ]; then span=8192; fi
            from=$((high - span > floor ? high - span : floor))
            for ((limit = from; limit <= high + span; limit += step)); do
                run_under "$limit" "${args[@]}"
                case "$outcome" in
                    ok|message) ;;
                    *) echo "FAIL: ${args[*]} under ulimit -v $limit: $outcome"; failures=$((failures + 1)) ;;
                esac
            done
            echo "${args[*]}: edge at about $high KiB"
        done
    done
done
echo "$runs runs, $failures failures"
[ "$failures" -eq 0 ]
