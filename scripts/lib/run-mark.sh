# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every process that a run of the tests starts carries the run's mark in its environment,
# whatever process group or session it makes for itself, so that none can outlive the run
# unseen: X servers, compositors, buses, screen readers, browsers, Wine and its server. (The
# other releases' suites run in PID namespaces of their own, which end with them.) Sourced by
# scripts/test.sh and scripts/repeat.sh: `mark_run` before the first process, then
# `end_marked` when the run ends, pass or fail.

mark_run() {
    export ZARNO_RUN="$$.$(date +%s%N)"
}

# The processes that carry the mark, but for this shell and its own subshells, whose
# environment is the one this shell was started with.
marked() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/} pid=${pid%/environ}
        grep -qzx "ZARNO_RUN=$ZARNO_RUN" "$environ" 2>/dev/null && echo "$pid"
    done
    return 0
}

# Ends what is left of the run: processes that are ending get GRACE seconds, then each one
# left is named and killed. Fails if any was left.
end_marked() { # GRACE
    local left deadline=$((SECONDS + $1))
    left=$(marked)
    while [ -n "$left" ] && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.2
        left=$(marked)
    done
    [ -n "$left" ] || return 0
    echo "processes of this run left running, now killed:" >&2
    # shellcheck disable=SC2086 # one pid a word
    ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" >&2 || true
    # shellcheck disable=SC2086
    kill -KILL $left 2>/dev/null || true
    return 1
}
