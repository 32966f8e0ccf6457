#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Qt that the Windows build links: Debian's own qt6-base source (the same Qt as the
# Linux build), cross-compiled with MinGW-w64 as static libraries, with only what Zarno and its
# tests use. Built once per machine into a cache outside the clone, keyed by the Qt version and
# everything below that shapes the build; a later run finds it there and only prints its path.
#
#   scripts/windows-qt.sh    prints the installed Qt's folder (the last line of its output)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
repo=$PWD

ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}"

# The host's Qt provides moc, rcc and uic for the cross build, so the source must be its
# version exactly.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

# What Qt is built with, one option a line. Off: what neither the program nor its tests use,
# so that a cold build takes less than half the time of a full qtbase.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    # Modules besides Core, Gui, Widgets and Test.
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF # the announcements to assistive technology go through UI Automation
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    # Graphics back ends: the window is drawn by the raster engine alone.
    -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF
    # Debian's repacked source leaves out the tablet headers (their licence is not free).
    -DFEATURE_tabletevent=OFF
    # Fonts come from DirectWrite and GDI; FreeType is not needed.
    -DFEATURE_freetype=OFF
    # Image formats: the icon is a PNG, the styles' pixmaps are built in.
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_pdf=OFF
    # Text formats and widgets the window does not have.
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_wizard=OFF
    # Only the bundled libraries: nothing of the build machine's may leak into a Windows build.
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_zlib=OFF
)

key=$( (printf '%s\n' "$version" "${options[@]}"; cat cmake/mingw-w64-x86_64.cmake cmake/qt-patches/*.patch) |
    sha256sum | cut -c1-12)
cache=${ZARNO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarno}
prefix=$cache/qt-${version%%+*}-mingw64-static-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources"

# Debian's source through a private apt set-up: the machine's own sources, as deb-src, and
# lists of its own, so that nothing of the machine's apt configuration changes.
for sources in /etc/apt/sources.list.d/debian.sources; do
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/apt/sources/debian.sources"
done
apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources"
     -o "Dir::State::Lists=$work/apt/lists" -o Debug::NoLocking=1)
echo "Fetching Debian's qt6-base $version source"
apt-get "${apt[@]}" update -qq
(cd "$work" && apt-get "${apt[@]}" source --only-source -qq "qt6-base=$version")
source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
# The project's own patches to Debian's source, each explained in its file.
for change in cmake/qt-patches/*.patch; do
    patch -d "$source" -p1 --quiet <"$change"
done

echo "Building Qt $version for Windows into $prefix (about half an hour on two cores)"
cmake -S "$source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" ||
    { tail -n 40 "$work/configure.log"; exit 1; }
nice cmake --build "$work/build" --parallel "$(nproc)"
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
