#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Zarno with its tests, warnings as errors, and runs every test, twice: once as
# shipped and once with sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# Each build runs the whole suite: first as shipped, then under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that caused it.
for build in test asan; do
    sanitize=OFF
    [ "$build" = asan ] && sanitize=ON
    echo "== build-$build (sanitizers: $sanitize)"
    cmake -S . -B "build-$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNO_SANITIZE="$sanitize" \
        -DZARNO_WARNINGS_AS_ERRORS=ON -DZARNO_REQUIRE_E2E=ON -DZARNO_BENCHMARKS=ON
    cmake --build "build-$build" --parallel "$(nproc)"
    ctest --test-dir "build-$build" --output-on-failure --timeout 900
done
