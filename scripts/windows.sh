#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Zarno for 64-bit Windows on Debian: build-windows/zarno.exe, one statically linked
# file, its setup program build-windows/zarno-VERSION-setup.exe, and the Qt Test suites. The Qt
# it links is Debian's own, cross-built once per machine by scripts/windows-qt.sh. Both files
# are reproducible: the same sources give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
# Its Qt is the machine's own Qt 6.4 source, and its bytes are those of Debian 12's tools.
if [ "$DEBIAN_RELEASE" != 12 ]; then
    echo "scripts/windows.sh: the Windows build needs Debian 12 (this is Debian $DEBIAN_RELEASE)" >&2
    exit 1
fi
ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}"

# Its progress shows as it goes (a first build takes a while); it prints Qt's folder.
qt=$(bash scripts/windows-qt.sh)
# A build made against another Qt (other options, another version) starts afresh: the toolchain
# is fixed when a build folder is first configured.
if [ "$(cat build-windows/qt-prefix 2>/dev/null)" != "$qt" ]; then
    rm -rf build-windows
    mkdir -p build-windows
    echo "$qt" >build-windows/qt-prefix
fi
# Qt's toolchain file finds the cross-built Qt and its host tools, then loads ours; the tests
# run through Wine.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tests/windows/wine_test.sh" \
    -DZARNO_WARNINGS_AS_ERRORS=ON -DZARNO_BENCHMARKS=ON
cmake --build build-windows --parallel "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
echo "$PWD/build-windows/zarno-$version-setup.exe"
echo "$PWD/build-windows/zarno.exe"
