#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X window under xvfb-run, finds the window by its
# caption, takes a screenshot and checks that the window is on it and not blank.
#   xvfb_window_test.sh <path to dtf-approx> <screenshot.png>
# Exit code 77 (skipped) when the X tools are missing.
set -u

PROGRAM="${1:?path to dtf-approx}"
SHOT="${2:?screenshot file}"
CAPTION="Аппроксимация рядами Фурье табличных функций"

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_common.sh"
require_x_tools xvfb-run xauth xdotool import convert
enter_own_x_server "$PROGRAM" "$SHOT"

"$PROGRAM" --language ru &
PID=$!
cleanup() { kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; }
trap cleanup EXIT

WID=""
for _ in $(seq 1 100); do
    # Outputs are captured whole before they are looked at: a reader that stops early
    # ("head -n 1", "grep -q") would fail the pipeline under pipefail through SIGPIPE.
    FOUND=$(xdotool search --name "$CAPTION" 2>/dev/null)
    WID=${FOUND%%$'\n'*}
    [ -n "$WID" ] && break
    # Under a locale the C library does not have, the toolkit writes the legacy window name
    # in Latin-1 and the search above cannot match it; the UTF-8 name is still right.
    FOUND=$(xdotool search --name 'Ver\.3\.3\.$' 2>/dev/null)
    CANDIDATE=${FOUND%%$'\n'*}
    NAME=""
    [ -n "$CANDIDATE" ] && NAME=$(xdotool getwindowname "$CANDIDATE" 2>/dev/null)
    if [ -n "$CANDIDATE" ] && [[ "$NAME" == *"$CAPTION"* ]]; then
        WID=$CANDIDATE
        break
    fi
    if ! kill -0 "$PID" 2>/dev/null; then
        echo "FAIL: the program ended before its window appeared"
        # Most often its display was not reachable (another server took the number): the
        # caller tries again, and fails after the third time.
        exit 75
    fi
    sleep 0.2
done
if [ -z "$WID" ]; then
    echo "FAIL: no window with the caption '$CAPTION'"
    exit 1
fi
sleep 1   # let the window paint itself

GEOMETRY=$(xdotool getwindowgeometry "$WID")
echo "$GEOMETRY"
WIDTH=$(echo "$GEOMETRY" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1/p')
HEIGHT=$(echo "$GEOMETRY" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\2/p')
if [ "${WIDTH:-0}" -lt 1000 ] || [ "${HEIGHT:-0}" -lt 640 ]; then
    echo "FAIL: the window is ${WIDTH}x${HEIGHT}, expected about 1012 wide and 646 high below its menu"
    exit 1
fi

import -window root "$SHOT" || { echo "FAIL: no screenshot"; exit 1; }

# Not blank: the screenshot must hold many colours and a spread of brightness (a blank
# or single-colour screen has one colour and a deviation of 0).
COLOURS=$(convert "$SHOT" -format "%k" info:)
DEVIATION=$(convert "$SHOT" -colorspace Gray -format "%[fx:int(standard_deviation*1000)]" info:)
echo "screenshot $SHOT: $COLOURS colours, brightness deviation $DEVIATION/1000"
if [ "${COLOURS:-0}" -lt 16 ] || [ "${DEVIATION:-0}" -lt 20 ]; then
    echo "FAIL: the screenshot is blank"
    exit 1
fi

# The window's own area must not be blank either (the controls drawn on the face colour).
POS=$(echo "$GEOMETRY" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r X Y <<<"$POS"
WINDOW_COLOURS=$(convert "$SHOT" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -format "%k" info:)
echo "window area: $WINDOW_COLOURS colours"
if [ "${WINDOW_COLOURS:-0}" -lt 16 ]; then
    echo "FAIL: the window area is blank"
    exit 1
fi
echo "PASS"
exit 0
