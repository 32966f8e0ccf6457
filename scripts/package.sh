#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds Zarno's Debian package from debian/, with dpkg-buildpackage in a private copy of
# the sources, so that nothing is written beside the clone: OUT/zarno_VERSION_ARCH.deb,
# OUT being build/ unless given. With DEBUG_OUT, the package of the program's debug symbols is
# built too, as Debian's own build makes it, into DEBUG_OUT (the tests compare it with a
# second build).
#
#   scripts/package.sh [OUT [DEBUG_OUT]]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

out="$(realpath -m "${1:-build}")"
debug_out=
[ -z "${2:-}" ] || debug_out="$(realpath -m "$2")"
mkdir -p "$out"
work="$(mktemp -d "$out/package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/zarno"
cp -a CMakeLists.txt LICENSE src desktop docs debian "$work/zarno/"
# Only the package itself, unless the debug symbols are asked for.
options="${DEB_BUILD_OPTIONS:-}"
[ -n "$debug_out" ] || options="$options noddebs"
(cd "$work/zarno" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage --build=binary --no-sign)
if [ -n "$debug_out" ]; then
    mkdir -p "$debug_out"
    mv "$work"/zarno-dbgsym_*.deb "$debug_out/"
    ls "$debug_out"/zarno-dbgsym_*.deb
fi
mv "$work"/zarno_*.deb "$out/"
ls "$out"/zarno_*.deb
