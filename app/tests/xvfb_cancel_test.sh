#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under Xvfb with a window manager: a run of 5999994 points (N - 1 is a
# prime, whose transform takes FFTW's whole plan: some seconds, long enough that its progress
# window shows, half a second in, on any machine) is cancelled from that window, by
# Escape and by the Cancel button, and must leave the window
# as it was; then a run goes to its end and a key typed into its long log (some 18 million
# lines) brings up the question whether to save the log instead, whose Escape (Cancel) leaves
# the view as it was.
#   xvfb_cancel_test.sh <path to dtf-approx> <folder for screenshots>
# Exit code 77 (skipped) when the X tools are missing.
set -u

PROGRAM="${1:?path to dtf-approx}"
SHOTS="${2:?folder for screenshots}"
CAPTION_TAIL='Ver\.3\.3\.$'
PROGRESS_TITLE='Аппроксимация рядом Фурье'
POINTS=5999994
LONG_EDIT_TITLE='Подтверждение'

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
require_x_tools xvfb-run xauth xdotool import compare openbox
# The run's table takes about 3 GB, and the memory guard asks for more: a smaller machine
# refuses it, and this test has nothing to cancel there.
MEM_KB=$(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo)
if [ -n "$MEM_KB" ] && [ "$MEM_KB" -lt 6291456 ]; then
    echo "SKIPPED: a run of $POINTS points needs a machine of 6 GB or more"
    exit 77
fi
enter_own_x_server "$PROGRAM" "$SHOTS"
mkdir -p "$SHOTS"

openbox >/dev/null 2>&1 &
WM=$!
sleep 1
PID=""
cleanup() { kill $PID "$WM" 2>/dev/null; wait $PID "$WM" 2>/dev/null; }
trap cleanup EXIT
# Starts the program afresh and finds its window.
start_program() {
    [ -n "$PID" ] && { kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; }
    "$PROGRAM" --language ru &
    PID=$!
    WID=""
    for _ in $(seq 1 100); do
        FOUND=$(xdotool search --name "$CAPTION_TAIL" 2>/dev/null)
        WID=${FOUND%%$'\n'*}
        [ -n "$WID" ] && break
        kill -0 "$PID" 2>/dev/null || { echo "FAIL: the program ended before its window appeared"; exit 75; }
        sleep 0.2
    done
    [ -n "$WID" ] || { echo "FAIL: no main window"; exit 1; }
    sleep 1
    xdotool windowactivate --sync "$WID" 2>/dev/null
    read -r WX WY < <(xdotool getwindowgeometry "$WID" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    click_at $POINTS_FIELD 1; xdotool key ctrl+a; xdotool type $POINTS; xdotool key Tab
    xdotool mousemove 0 0
    sleep 0.5
    shot before
}

# Places in the window, from its top left corner as the window manager puts it.
click_at() { xdotool mousemove $((WX + $1)) $((WY + $2)) click "${3:-1}"; }
POINTS_FIELD="289 503" RUN_BUTTON="382 504" LOG_AREA="500 300"
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }

# The window's own area, without the points field (its caret blinks).
shot() {
    import -window "$WID" "$SHOTS/$1.png" 2>/dev/null
    convert "$SHOTS/$1.png" -fill black -draw "rectangle 260 490 320 520" "$SHOTS/$1.png"
}
same_as() {
    local differing
    differing=$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1)
    # A few pixels for a caret that blinks.
    [ "${differing%% *}" -le 40 ] 2>/dev/null || fail "$3: the window differs from before in $differing pixels"
}
progress_window() { visible_window_named "${TITLE:-$PROGRESS_TITLE}" "$PID"; }
# Waits up to $1 tenths of a second for the progress window; prints its id.
wait_progress() {
    local p=""
    for _ in $(seq 1 "$1"); do
        p=$(progress_window); [ -n "$p" ] && break
        sleep 0.02
    done
    echo "$p"
}
now() { date +%s%N; }

# The progress window shows half a second into the run, and the run is over a moment
# later: a key that comes once there is nothing left to cancel (the report)
# lets the run end. Each way is tried on a fresh window up to three times; it must leave
# the window as it was at least once, and the window must never be left in between.
differs() {
    local differing
    differing=$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1)
    ! [ "${differing%% *}" -le 40 ] 2>/dev/null
}
for how in ${DTF_CANCEL_WAYS:-Escape Cancel}; do
    kept=0
    for attempt in 1 2 3; do
        start_program
        click_at $RUN_BUTTON
        P=$(wait_progress 500)
        [ -n "$P" ] || { fail "$how: no progress window"; break; }
        t0=$(now)
        if [ "$how" = Escape ]; then
            xdotool key Escape
        else
            read -r PW PH < <(xdotool getwindowgeometry "$P" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
            # The Cancel button sits in the box's lower right corner.
            xdotool mousemove --window "$P" $((PW - 50)) $((PH - 25)) click 1
        fi
        for _ in $(seq 1 100); do [ -z "$(progress_window)" ] && break; sleep 0.05; done
        t1=$(now)
        [ -n "$(progress_window)" ] && { fail "$how: the progress window stays"; break; }
        xdotool mousemove 0 0
        # The box closes at once, but the window behind it is painted again only once the
        # piece of work in hand is over (a transform is not cut short; in a sanitizer's build
        # that takes seconds): until then the screen still shows the box there.
        ended=1
        for _ in $(seq 1 24); do
            sleep 0.5
            shot "after-$how"
            differs before "after-$how" || { ended=0; break; }
        done
        if [ "$ended" = 1 ]; then
            echo "$how (try $attempt): the run had ended, $(((t1 - t0) / 1000000)) ms after the key"
        else
            echo "$how (try $attempt): cancelled, the progress window closed $(((t1 - t0) / 1000000)) ms after the key"
            kept=1
            break
        fi
    done
    [ "$kept" = 1 ] || fail "$how never left the window as it was"
done

# A run to its end, then a key typed into its long log.
start_program
click_at $RUN_BUTTON
[ -n "$(wait_progress 500)" ] || fail "the run to its end: no progress window"
for _ in $(seq 1 300); do sleep 0.1; [ -z "$(progress_window)" ] && break; done
sleep 1
click_at $LOG_AREA
xdotool mousemove 0 0
sleep 0.5
shot ran
t0=$(now)
TITLE=$LONG_EDIT_TITLE
xdotool type x
P=$(wait_progress 500)
t1=$(now)
if [ -z "$P" ]; then
    fail "a key in the long log: no question"
else
    echo "a key in the long log: the question after $(((t1 - t0) / 1000000)) ms"
    xdotool key Escape
    for _ in $(seq 1 100); do [ -z "$(progress_window)" ] && break; sleep 0.05; done
    xdotool mousemove 0 0
    sleep 0.5
    shot edit-cancelled
    same_as ran edit-cancelled "Escape of the question before a long edit"
fi
kill -0 "$PID" 2>/dev/null || fail "the program ended"
[ "$FAILURES" -eq 0 ] && { echo PASS; exit 0; }
exit 1
