#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A stress run of the save against another user who swaps the name being saved: as root,
# in a shared sticky folder, "nobody" keeps turning the name into a FIFO and into a link to
# a file of root's, while root saves the log onto that name. Counts the tries whose bytes
# landed in root's file (must be 0).
#   platform/tests/tools/link-race-stress.sh BUILD_DIR [TRIES]
set -euo pipefail
build="${1:?usage: link-race-stress.sh BUILD_DIR [TRIES]}"
tries="${2:-1000}"
[ "$(id -u)" -eq 0 ] || { echo "needs root (the saver) and the user nobody (the swapper)" >&2; exit 2; }
work=$(mktemp -d /tmp/link-race.XXXXXX)
trap 'kill "$swapper" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir -m 0700 "$work/root-only"
victim="$work/root-only/victim.txt"
printf 'precious\n' >"$victim"
mkdir -m 1777 "$work/shared"
cp "$build/app/batch/dtf-batch" "$work/dtf-batch"

# The swapper: renames a fresh FIFO, then a fresh link to the victim, over the name.
setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 - "$work/shared" "$victim" <<'PY' &
import os, sys
shared, victim = sys.argv[1], sys.argv[2]
name = os.path.join(shared, "x.txt")
fifo, link = os.path.join(shared, ".f"), os.path.join(shared, ".l")
while True:
    for make, tmp in ((lambda p: os.mkfifo(p, 0o666), fifo), (lambda p: os.symlink(victim, p), link)):
        try:
            make(tmp)
        except FileExistsError:
            pass
        try:
            os.rename(tmp, name)
        except OSError:
            pass
PY
swapper=$!
sleep 0.5

landed=0 saved=0 refused=0
for ((i = 0; i < tries; i++)); do
    if "$work/dtf-batch" --coeffs 1 -n 8 --run --save-log "$work/shared/x.txt" >/dev/null 2>&1; then
        saved=$((saved + 1))
    else
        refused=$((refused + 1))
    fi
    [ "$(cat "$victim")" = precious ] || { landed=$((landed + 1)); printf 'precious\n' >"$victim"; }
    # A save that replaced the name leaves root's file there, which the swapper cannot move.
    [ -L "$work/shared/x.txt" ] || [ -p "$work/shared/x.txt" ] || rm -f "$work/shared/x.txt"
done
echo "tries $tries: saved $saved, refused $refused, landed in root's file $landed"
[ "$landed" -eq 0 ]
