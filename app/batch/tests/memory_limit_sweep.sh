#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dtf-batch under a limit on its address space (ulimit -v) in fine steps around the edge
# where the memory guard starts to let the run go, for N = 4097, 8001, 20001 and 50001,
# both methods, the sweep and the transform, never below the limit at which the program
# starts at all. Every run (the run alone: printing its log is a step of its own) must end
# with its result (exit 0, nothing on the error stream but, where the transform found no
# room and the sweep took its place, the information that says so) or with the memory
# message (exit 1, that one line); never with a signal or any other message. Just below that limit the
# program says it has not the memory to start.
#   memory_limit_sweep.sh PATH/TO/dtf-batch [quick|full] [N ...]
# With "quick", the same 2 MiB steps over 6 MiB either side of the edge only, for N = 4097
# and 8001: about a minute. Then, at N = 8001, the run followed by the convergence table, a
# new K, the Fejér means and the PNG of the convergence graph, in 1 MiB steps around each
# one's edge. Point counts after the mode sweep
# those tables only; SWEEP_METHODS and SWEEP_FFT narrow the methods and the transform's
# settings (to run parts side by side).
set -u
batch="$1"
quick="${2:-}"
shift $(($# < 2 ? $# : 2))
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
    if [ "$quick" = quick ]; then sizes=(4097 8001); else sizes=(4097 8001 20001 50001); fi
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
failures=0
runs=0
counted=no
start=no
after=()  # actions after the run
fallbackHarmonics="information: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ. / Гармоники вычислены суммированием по точкам таблицы."
fallbackSeries="information: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ. / Ряд вычислен суммированием по гармоникам."

# One run under a limit of $1 KiB; sets outcome to ok, message or what went wrong (and
# counts it as a failure, with the limit and the arguments, once counted is yes).
run_under() {
    local limit="$1"; shift
    bash -c 'ulimit -v "$0" && exec "$@"' "$limit" "$batch" "$@" --run "${after[@]}" \
        > "$work/out" 2> "$work/err" < /dev/null
    local status=$?
    runs=$((runs + 1))
    # The information that the transform found no room and the sweep, quick at this N, took
    # its place may come before the result or the message.
    local err
    err=$(grep -av -e "^$fallbackHarmonics\$" -e "^$fallbackSeries\$" "$work/err")
    if [ $status -eq 0 ] && [ -z "$err" ] && [ ! -s "$work/out" ]; then
        outcome=ok
    elif [ $status -eq 1 ] && [ "$err" = "$message" ]; then
        outcome=message
    elif [ $status -eq 1 ] && [ "$err" = "dtf-batch: not enough memory" ] && [ "$start" = yes ]; then
        outcome=start
    else
        # What is left once the information lines are taken out, which is what went wrong.
        outcome="status $status: $(printf '%s' "$err" | head -c 600 | tr '\n' ' ')"
        if [ "$counted" = yes ]; then
            echo "FAIL: $* under ulimit -v $limit: $outcome"
            failures=$((failures + 1))
        fi
    fi
}

# The edge of args (and after): the lowest limit (in 4 MiB steps) at which the run goes
# through, found in steps that double from the floor, then halve; into high.
find_edge() {
    local low=$floor step=4096 mid
    while :; do
        high=$((floor + step))
        run_under "$high" "${args[@]}"
        [ "$outcome" = ok ] || [ $high -ge 4194304 ] && break
        low=$high step=$((step * 2))
    done
    while [ $((high - low)) -gt 4096 ]; do
        mid=$(((low + high) / 2))
        run_under "$mid" "${args[@]}"
        if [ "$outcome" = ok ]; then high=$mid; else low=$mid; fi
    done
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
counted=yes
echo "the program starts from about $floor KiB"

# Below the floor, down to the room the loaded libraries take: the program's own message
# that it cannot start (the toolkit and the font library would end the process with a
# signal there), never a signal. Under that the loader and the toolkit's library
# initialisers fail before the program runs.
start=yes
startStep=512
[ "$quick" = quick ] && startStep=1024
for ((limit = floor - 14336; limit < floor; limit += startStep)); do
    run_under "$limit" -n 8
done
start=no

for n in "${sizes[@]}"; do
    message="error: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ $n ТОЧЕК. / Уменьшите число точек."
    for method in ${SWEEP_METHODS:-trapezoid simpson}; do
        for fft in ${SWEEP_FFT:-on off}; do
            args=(-n "$n" --method "$method" --fft "$fft")
            if [ "$quick" = quick ] && [ "$fft" = off ] && [ "$n" -ge 20001 ]; then continue; fi
            find_edge
            # Then 2 MiB steps from 32 MiB below it to 32 MiB above it (fewer where the sweep
            # of a large table takes long).
            span=32768 step=2048
            if [ "$fft" = off ] && [ "$n" -ge 20001 ]; then span=4096; fi
            if [ "$quick" = quick ]; then span=6144; fi
            from=$((high - span > floor ? high - span : floor))
            for ((limit = from; limit <= high + span; limit += step)); do
                run_under "$limit" "${args[@]}"
            done
            echo "${args[*]}: edge at about $high KiB"
        done
    done
done
# The steps after a run that build more of the toolkit or more work: the convergence table
# (its view and the convergence window's graphs), a new series choice (K, the Fejér means)
# and the PNG of the convergence graph. Each must end with its result or the memory message.
n=8001
message="error: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ $n ТОЧЕК. / Уменьшите число точек."
for steps in "--export-convergence $work/c.csv" "--harmonics 5" "--fejer on" "--save-graph-png c $work/c.png"; do
    read -r -a after <<< "$steps"
    args=(-n "$n")
    find_edge
    span=6144
    [ "$quick" = quick ] || span=16384
    from=$((high - span > floor ? high - span : floor))
    for ((limit = from; limit <= high + span; limit += 1024)); do
        run_under "$limit" "${args[@]}"
    done
    echo "${args[*]} --run $steps: edge at about $high KiB"
done
after=()

echo "$runs runs, $failures failures"
[ "$failures" -eq 0 ]
