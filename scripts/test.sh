#!/usr/bin/env bash
# Builds Zarno with its tests, warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARNO_WARNINGS_AS_ERRORS=ON \
    -DZARNO_REQUIRE_E2E=ON
cmake --build build-test --parallel "$(nproc)"
ctest --test-dir build-test --output-on-failure --timeout 600
