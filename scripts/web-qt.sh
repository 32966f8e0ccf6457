#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Qt that the browser build links: Debian's own qt6-base source with four patches,
# compiled for WebAssembly with Debian's emscripten as static libraries, with only what Zarno
# uses. Needs a Debian whose emscripten Qt 6.8 takes (13 and later; scripts/web.sh runs it in
# the Debian 13 tree elsewhere). Built once per machine into a cache outside the clone, keyed by
# the Qt and emscripten versions and everything below that shapes the build; a later run finds
# it there and only prints its path.
#
#   scripts/web-qt.sh    prints the installed Qt's folder on standard output; what it does on the
#                        way goes to standard error
set -euo pipefail
exec 3>&1 1>&2
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
. scripts/lib/qt-source.sh

ensure_packages "${WEB_BUILD_PACKAGES[@]}"
export EMSDK=/usr/share/emscripten # where Qt and the toolchain look for emscripten

# The host's Qt provides moc, rcc and uic for the cross build, so the source must be its
# version exactly.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
emscripten=$(dpkg-query -W -f='${Version}' emscripten)

# What Qt is built with. Off: what the program does not use, so that the page loads little and
# a cold build fits beside the rest of the test command.
options=(
    -release
    -optimize-size
    -unity-build
    # OpenGL stays: the back end's backing store is compiled only with it, although Widgets
    # draw through a 2D canvas.
    # Modules besides Core, Gui and Widgets. Debian's source has no SQLite in any case.
    -no-feature-concurrent
    -no-feature-dbus
    -no-feature-network
    -no-feature-printsupport
    -no-feature-sql
    -no-feature-testlib
    -no-feature-xml
    # Text: the captions are short German words, which the font's own tables shape; HarfBuzz
    # (0.12 MB of the page, compressed) is not needed.
    -no-feature-harfbuzz
    -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter
    -no-feature-textodfwriter
    # Image formats and kinds: the icon is a PNG, the styles' pixmaps are built in (XPM).
    -no-feature-gif
    -no-feature-ico
    -no-feature-jpeg
    -no-feature-imageformat_ppm
    -no-feature-imageformat_xbm
    -no-feature-movie
    -no-feature-pdf
    -no-feature-picture
    # Models and undo, which only item views and editors use. The item model itself stays: Core's
    # compatibility code includes it.
    -no-feature-filesystemmodel
    -no-feature-standarditemmodel
    -no-feature-proxymodel
    -no-feature-stringlistmodel
    -no-feature-undocommand
    # Styles: the window uses the classic "Windows" style, which is built in, and no other (the
    # floor's stock window draws in it too).
    -no-feature-style-stylesheet
    -no-feature-style-fusion
    -no-feature-effects
    # Widgets the window does not have.
    -no-feature-calendarwidget
    -no-feature-commandlinkbutton
    -no-feature-datetimeedit
    -no-feature-dial
    -no-feature-dockwidget
    -no-feature-errormessage
    -no-feature-formlayout
    -no-feature-graphicseffect
    -no-feature-graphicsview
    -no-feature-inputdialog
    -no-feature-keysequenceedit
    -no-feature-lcdnumber
    -no-feature-mdiarea
    -no-feature-progressbar
    -no-feature-progressdialog
    -no-feature-rubberband
    -no-feature-scroller
    -no-feature-sizegrip
    -no-feature-spinbox
    -no-feature-splashscreen
    -no-feature-splitter
    -no-feature-stackedwidget
    -no-feature-statusbar
    -no-feature-syntaxhighlighter
    -no-feature-tabbar
    -no-feature-tabwidget
    -no-feature-textbrowser
    -no-feature-textedit
    -no-feature-toolbox
    -no-feature-wizard
    -no-feature-colordialog
    -no-feature-filedialog
    -no-feature-fontdialog
    -no-feature-sessionmanager
    -no-feature-systemtrayicon
    # Nor what those widgets would need: item views and what shows lists, anything that scrolls,
    # menu bars and main windows, tool buttons, tool tips, "What's this" and status tips,
    # dialogs, and groups of buttons (the two choices are exclusive as siblings). Menus stay: a
    # row's field has its context menu, as on the desktop.
    -no-feature-itemviews
    -no-feature-listview
    -no-feature-treeview
    -no-feature-tableview
    -no-feature-combobox
    -no-feature-fontcombobox
    -no-feature-completer
    -no-feature-scrollarea
    -no-feature-scrollbar
    -no-feature-slider
    -no-feature-abstractslider
    -no-feature-menubar
    -no-feature-mainwindow
    -no-feature-toolbar
    -no-feature-toolbutton
    -no-feature-resizehandler
    -no-feature-tooltip
    -no-feature-whatsthis
    -no-feature-statustip
    -no-feature-dialog
    -no-feature-dialogbuttonbox
    -no-feature-messagebox
    -no-feature-buttongroup
    # Text and painting: the captions are plain text (no HTML, no CSS), no field takes input to
    # check, and the canvas is 8 bits a channel (no floating-point raster formats). The 64-bit
    # ones stay: without them Qt 6.8 blends text through a clip of more than one rectangle
    # beside where it belongs, and captions lose glyphs (docs/performance.md).
    -no-feature-texthtmlparser
    -no-feature-cssparser
    -no-feature-validator
    -no-feature-raster-fp
    -no-feature-imageformat_bmp
    -no-feature-imageformatplugin
    -no-feature-image_heuristic_mask
    -no-feature-image_text
    -no-feature-imageio-text-loading
    -no-feature-desktopservices
    # Core: what neither the program nor the platform plug-in uses. The texts are German in the
    # program (no translations); no settings, MIME types, XML, command line, calendars but the
    # Gregorian, date parsing, file watching, temporary files, processes, shared memory,
    # permissions, gestures or animations (the classic style animates nothing); plug-ins are
    # linked in, not loaded; SHA-3 for size. CBOR streams and text dates stay: Core's own code
    # needs them.
    -no-feature-translation
    -no-feature-settings
    -no-feature-mimetype
    -no-feature-xmlstream
    -no-feature-commandlineparser
    -no-feature-jalalicalendar
    -no-feature-hijricalendar
    -no-feature-datetimeparser
    -no-feature-filesystemwatcher
    -no-feature-temporaryfile
    -no-feature-processenvironment
    -no-feature-multiprocess
    -no-feature-sharedmemory
    -no-feature-permissions
    -no-feature-gestures
    -no-feature-animation
    -no-feature-easingcurve
    -no-feature-library
    -no-feature-sha3-fast
)

# Qt's own source but for three patches to its platform plug-in and one to Widgets (each file
# says why, and which change upstream would make it unneeded): the fonts it embeds are left out,
# as the page carries the layout's font and draws no other; a cancelled touch ends; the elements
# it focuses do not scroll the page; and the images of the styles' standard icons, which the
# window never shows, are left out.
patches=(scripts/web-qt-embedded-fonts.patch scripts/web-qt-pointer-cancel.patch
         scripts/web-qt-focus-without-scrolling.patch scripts/web-qt-style-images.patch)
cmake_options=(-DQT_WASM_EMBED_FONTS=OFF -DQT_WIDGETS_EMBED_STYLE_IMAGES=OFF)

key=$( (printf '%s\n' "$version" "$emscripten" "${options[@]}" "${cmake_options[@]}"
        cat "${patches[@]}") | sha256sum | cut -c1-12)
cache=${ZARNO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarno}
prefix=$cache/qt-${version%%+*}-wasm-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix" >&3
    exit 0
fi

work=$cache/qt-wasm-build-$key
rm -rf "$prefix"
source=$(qt_source "$version" "$work")
if [ ! -f "$work/.patched" ]; then
    for patch in "${patches[@]}"; do
        patch -d "$source" -p1 --quiet <"$patch"
    done
    touch "$work/.patched"
fi

echo "Building Qt $version for WebAssembly into $prefix (about 20 minutes on two idle cores)"
mkdir -p "$work/build"
# Debian's multiarch layout puts the host Qt's CMake files where Qt does not look by itself.
(cd "$work/build" && "$source/configure" -platform wasm-emscripten -qt-host-path /usr \
    -prefix "$prefix" "${options[@]}" -- -G Ninja \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${cmake_options[@]}") >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log"; exit 1; }
qt_build_and_install "$work" "$prefix"
echo "$prefix" >&3
