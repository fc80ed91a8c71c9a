# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: sourced, never run.

# Ends the test as skipped (77) when one of the named tools is missing.
require_x_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIPPED: '$tool' is not installed (needs the packages xvfb, xauth, xdotool, imagemagick, openbox)"
            exit 77
        fi
    done
}

# Runs the calling script again, with the same arguments, inside a fresh X server of its own,
# and ends with its status; inside that server it returns, with the real window system (not
# the offscreen one the unit tests use) selected.
enter_own_x_server() {
    if [ "${DTF_XVFB_INNER:-}" != 1 ]; then
        export DTF_XVFB_INNER=1
        # xvfb-run -a picks a free display number, but two servers starting at the same moment
        # can pick the same one: a program that could not reach its display is tried again.
        local attempt rc
        for attempt in 1 2 3; do
            xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
            rc=$?
            [ "$rc" -ne 75 ] && exit "$rc"
            echo "the X server was not reachable (attempt $attempt); trying again"
            sleep $((attempt * 2))
        done
        exit 1
    fi
    unset QT_QPA_PLATFORM
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
}

# Prints the first visible window of the process $2 whose name is exactly $1, or nothing.
# The name is compared as the window's UTF-8 name (_NET_WM_NAME): "xdotool search --name"
# looks at the legacy name too, which the toolkit writes in the locale's own encoding, so
# that under C or POSIX a Cyrillic title is only question marks there and never matches.
visible_window_named() {
    local title="$1" pid="$2" found id name
    found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
    for id in $found; do
        name=$(xdotool getwindowname "$id" 2>/dev/null)
        if [ "$name" = "$title" ]; then
            echo "$id"
            return 0
        fi
    done
    return 0
}
