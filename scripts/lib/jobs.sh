# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The jobs of a test run (scripts/test.sh): commands that run beside the suites, each in a
# session of its own, and that anything in the run can wait for by name. Sourced.
#
#   jobs_begin                    a fresh build-once/, the run's mark, and the end of every job
#                                 and marked process when the shell exits
#   job [--once] [--ahead] [--after OTHER] [--marked LABEL] NAME COMMAND...
#                                 starts COMMAND as job NAME, once job OTHER has passed: its
#                                 output in build-once/NAME.log, or, --marked, out as it comes,
#                                 each line marked [LABEL]; --once, what it makes is made once
#                                 per machine, and its disk use yields to the suites'; --ahead,
#                                 it gets about twice the CPU of another
#   job_await NAME                waits for the job; its last lines, or all of them and a
#                                 failure if it failed
#   job_passed NAME               waits for the job; whether it passed, quietly
#   stage NAME COMMAND...         runs COMMAND and says what it took, wall-clock and CPU
#   jobs_end                      ends every job still running
#
# A job is not a child of the shell that starts it (it is started from a subshell that ends at
# once): the CPU time of a child that ends would be counted in whatever stage is timed then.
# Each job holds a lock on build-once/NAME.lock from before it starts until it has written its
# status, so that waiting for it is waiting for the lock, from any of the run's processes.

JOBS=build-once
JOB_GROUPS=()

. scripts/lib/run-mark.sh

# Each stage says what it took when it ends, wall-clock and CPU (its own and its children's):
# the run's profile (docs/testing.md).
stage() { # NAME COMMAND...
    local TIMEFORMAT="-- $1: %R s, CPU %U s user + %S s system"
    shift
    time "$@"
}

jobs_begin() {
    rm -rf "$JOBS"
    mkdir -p "$JOBS"
    mark_run
    trap 'jobs_end; end_marked 0 || true' EXIT
}

job() { # [--once] [--ahead] [--after OTHER] [--marked LABEL] NAME COMMAND...
    local once=false ahead=false after="" label=""
    while :; do
        case "$1" in
        --once) once=true && shift ;;
        --ahead) ahead=true && shift ;;
        --after) after=$2 && shift 2 ;;
        --marked) label=$2 && shift 2 ;;
        *) break ;;
        esac
    done
    local name=$1
    shift
    local lock
    exec {lock}>"$JOBS/$name.lock"
    flock "$lock"
    # A session of its own is a scheduling group of its own too, where the kernel groups by
    # session (autogroup): the job shares the CPU with the suites, however many processes each
    # runs; equally, or, --ahead, about twice as much (as root, who may raise a group's share).
    # What it runs does not hold the lock: only the job does.
    (setsid bash -c '. scripts/lib/jobs.sh
                     job_run "$@"' bash "$name" "$once" "$ahead" "$after" "$lock" "$@" \
        > >(if [ -n "$label" ]; then stdbuf -oL sed "s/^/[$label] /"
            else cat >"$JOBS/$name.log"; fi) 2>&1 &
     echo $! >"$JOBS/$name.group")
    exec {lock}>&-
    JOB_GROUPS+=("$(cat "$JOBS/$name.group")")
}

# The job's own shell: once OTHER has passed, COMMAND, timed; then its status.
job_run() { # NAME ONCE AHEAD OTHER LOCK COMMAND...
    local name=$1 once=$2 ahead=$3 after=$4 lock=$5
    shift 5
    if $ahead && [ "$(id -u)" = 0 ]; then
        # A kernel without autogroups shares the CPU by process instead.
        { echo -3 >/proc/self/autogroup; } 2>/dev/null || true
    fi
    local status=0 io=()
    $once && io=(ionice -c 2 -n 7)
    if [ -n "$after" ] && ! job_await "$after" >/dev/null; then
        echo "$name: not run, as $after failed"
        status=1
    else
        local TIMEFORMAT="-- $name took %R s, CPU %U s user + %S s system"
        time "${io[@]}" "$@" {lock}>&- || status=$?
    fi
    echo "$status" >"$JOBS/$name.status"
}

job_passed() { # NAME
    flock --shared "$JOBS/$1.lock" true
    [ "$(cat "$JOBS/$1.status")" = 0 ]
}

job_await() { # NAME
    if job_passed "$1"; then
        [ ! -f "$JOBS/$1.log" ] || tail -n 2 "$JOBS/$1.log"
    else
        [ ! -f "$JOBS/$1.log" ] || cat "$JOBS/$1.log"
        echo "$1: failed" >&2
        return 1
    fi
}

jobs_end() {
    local group
    for group in "${JOB_GROUPS[@]}"; do
        kill -- "-$group" 2>/dev/null || true
    done
    wait || true
}
