# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Linux suite's build and the order its tests run in, as the test command (scripts/test.sh)
# and the repetitions (scripts/repeat.sh) both run them. Sourced, after scripts/lib/packages.sh.

# Configures and builds build-NAME with its tests, warnings as errors.
linux_build() { # NAME SANITIZE(ON|OFF) BENCHMARKS(ON|OFF) DESKTOPS(ON|OFF)
    cmake -S . -B "build-$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZARNO_SANITIZE="$2" -DZARNO_WARNINGS_AS_ERRORS=ON -DZARNO_REQUIRE_E2E=ON \
        -DZARNO_REQUIRE_DESKTOPS="$4" -DZARNO_BENCHMARKS="$3"
    cmake --build "build-$1" --parallel "$(nproc)"
}

# Runs a part of build-NAME's tests: "weston", the nested weston sessions, one at a time (late
# in a full run, nested weston has lost a key now and then beside other tests); or "rest", the
# others, side by side, as many as there are cores (tests share nothing: each end-to-end test
# has a display and buses of its own). With tests named, only those of them in the part.
linux_tests() { # NAME weston|rest [TEST...]
    local build=$1 part=$2 weston='^e2e_weston-'
    shift 2
    local select=()
    if [ $# -gt 0 ]; then
        local test names=()
        for test in "$@"; do
            [[ "$test" =~ $weston ]] && [ "$part" = weston ] && names+=("$test")
            [[ "$test" =~ $weston ]] || [ "$part" = weston ] || names+=("$test")
        done
        [ ${#names[@]} -gt 0 ] || return 0
        select=(-R "^($(IFS='|' && echo "${names[*]}"))\$")
    fi
    if [ "$part" = weston ]; then
        ctest --test-dir "build-$build" --output-on-failure --timeout 900 -R "$weston" \
            "${select[@]}"
    else
        ctest --test-dir "build-$build" --output-on-failure --timeout 900 --parallel "$(nproc)" \
            -E "$weston" "${select[@]}"
    fi
}
