#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Qt that the Windows build links: Debian's own qt6-base source (the same Qt as the
# Linux build), cross-compiled with MinGW-w64 as static libraries, with only what Zarno and its
# tests use. Built once per machine into a cache outside the clone, keyed by the Qt version and
# everything below that shapes the build; a later run finds it there and only prints its path.
#
#   scripts/windows-qt.sh    prints the installed Qt's folder on standard output; what it does
#                            on the way goes to standard error
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
. scripts/lib/qt-source.sh
repo=$PWD

ensure_packages "${WINDOWS_BUILD_PACKAGES[@]}"

# The host's Qt provides moc, rcc and uic for the cross build, so the source must be its
# version exactly.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

# What Qt is built with, one option a line. Off: what neither the program nor its tests use, so
# that a cold build fits beside the rest of the test command.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    # Qt finds its folders from the program's own, so that no path of the build machine is
    # written into the program: two builds anywhere give the same zarno.exe.
    -DFEATURE_relocatable=ON
    # Optimised for size, as the browser's Qt: zarno.exe a third smaller and 8 % less CPU to
    # build; a press does too little work for the speed to tell.
    -DFEATURE_optimize_size=ON
    # A unity build, 32 files a batch, as the browser's Qt: half the CPU time. The files that do
    # not build that way, and how they are left out, are in cmake/qt-unity-build.cmake.
    -DCMAKE_UNITY_BUILD=ON
    -DCMAKE_UNITY_BUILD_BATCH_SIZE=32
    # A section for each function of such large objects makes every link of a program with
    # MinGW-w64's linker six times as slow (23 s instead of 4), and zarno.exe no smaller.
    -DFEATURE_gc_binaries=OFF
    # Modules besides Core, Gui, Widgets and Test.
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF # the announcements to assistive technology go through UI Automation
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    # Graphics back ends: the window is drawn by the raster engine alone. OpenGL is turned off
    # as a whole (not feature by feature, which leaves dynamic GL half on).
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    # Direct2D is a second copy of the platform plug-in; the DirectWrite 3 font database goes
    # with it (the plug-in refers to it only then). Fonts come from GDI's database and are
    # drawn with DirectWrite.
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    # Debian's repacked source leaves out the tablet headers (their licence is not free).
    -DFEATURE_tabletevent=OFF
    # Text: the captions are short German words, which the fonts' own tables shape; FreeType
    # and HarfBuzz are not needed.
    -DFEATURE_freetype=OFF
    -DFEATURE_harfbuzz=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_textodfwriter=OFF
    # Image formats and kinds: the icon is a PNG, the styles' pixmaps are built in (XPM).
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_picture=OFF
    # Models and undo, which only item views and editors use.
    -DFEATURE_filesystemmodel=OFF
    -DFEATURE_standarditemmodel=OFF
    -DFEATURE_undocommand=OFF
    # Styles: the window uses the classic "Windows" style, which is built in.
    -DFEATURE_style_fusion=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_style_windowsvista=OFF
    -DFEATURE_effects=OFF
    # Widgets the window does not have (and those that only they use). Item views, the main
    # window with its menu and tool bars, the message box and the dialog buttons stay: Qt
    # 6.4's Widgets does not build without them.
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_formlayout=OFF
    -DFEATURE_graphicseffect=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_inputdialog=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_progressbar=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_rubberband=OFF
    -DFEATURE_scroller=OFF
    -DFEATURE_sizegrip=OFF
    -DFEATURE_spinbox=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_splitter=OFF
    -DFEATURE_stackedwidget=OFF
    -DFEATURE_statusbar=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_tabbar=OFF
    -DFEATURE_tabwidget=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_textedit=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_wizard=OFF
    # The dialogs: none is ever shown.
    -DFEATURE_colordialog=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_fontdialog=OFF
    # Desktop services the program does not use.
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_systemtrayicon=OFF
    # Only the bundled libraries: nothing of the build machine's may leak into a Windows build.
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_zlib=OFF
)

key=$( (printf '%s\n' "$version" "${options[@]}"
        cat cmake/mingw-w64-x86_64.cmake cmake/qt-unity-build.cmake) | sha256sum | cut -c1-12)
cache=${ZARNO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarno}
prefix=$cache/qt-${version%%+*}-mingw64-static-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix" >&3
    exit 0
fi

work=$cache/qt-build-$key
rm -rf "$prefix"

source=$(qt_source "$version" "$work")

echo "Building Qt $version for Windows into $prefix (about 9 minutes on two idle cores)"
cmake -S "$source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_PROJECT_INCLUDE="$repo/cmake/qt-unity-build.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" ||
    { tail -n 40 "$work/configure.log"; exit 1; }
qt_build_and_install "$work" "$prefix"
echo "$prefix" >&3
