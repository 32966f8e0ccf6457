# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The last step of installing the browser's release (web/CMakeLists.txt), once its files are in
# place: the page told the size of its module, for its progress bar (what arrives compressed
# says nothing of the size it unpacks to), and brotli and gzip copies of what the page loads,
# which hosts that send precompressed files send as they are (scripts/serve-web.py does); the
# program's source beside the page, which the page links with the licences, so that whoever
# publishes the folder publishes both; the web app's icons, drawn from the program's own, and
# its service worker, told the build's key, made of the files it keeps. ZARNO_PAGE: the page's
# source; ZARNO_SOURCE: the sources' folder.

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${folder}") # a relative folder's files would be looked for elsewhere
    message(FATAL_ERROR "install the browser's release into a full path, not ${folder}")
endif()

# The icons: for any use at 192 and 512 px, a maskable one (the icon within the middle 80 %
# that a launcher's mask may keep, on the window's face), and iOS's home screen's (180 px,
# which it shows on black where transparent).
set(svg "${ZARNO_SOURCE}/desktop/de.zarno.Zarno.svg")
foreach(icon "icon-192.png;192;192;0;none" "icon-512.png;512;512;0;none"
             "icon-maskable-512.png;512;320;96;#f0f0f0"
             "apple-touch-icon.png;180;140;20;#f0f0f0")
    list(GET icon 0 name)
    list(GET icon 1 page)
    list(GET icon 2 size)
    list(GET icon 3 margin)
    list(GET icon 4 ground)
    set(options --width=${size} --height=${size} --page-width=${page} --page-height=${page}
                --left=${margin} --top=${margin})
    if(NOT ground STREQUAL "none")
        list(APPEND options --background-color=${ground})
    endif()
    execute_process(COMMAND rsvg-convert ${options} --output=${folder}/${name} ${svg}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${name} could not be drawn")
    endif()
endforeach()

# The build's key, made of what the page loads and the two files that name it: any of them
# changed, and the page and its service worker ask for the files anew, by the new key in their
# addresses, and keep them apart from the build before.
file(READ "${ZARNO_PAGE}" page)
file(READ "${ZARNO_SOURCE}/web/sw.js" worker)
set(kept "${page}${worker}")
foreach(name qtloader.js zarno.js zarno.wasm manifest.webmanifest de.zarno.Zarno.png
             icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
    file(SHA256 "${folder}/${name}" hash)
    string(APPEND kept "${hash} ${name}\n")
endforeach()
string(SHA256 key "${kept}")
string(SUBSTRING "${key}" 0 16 key)
file(SIZE "${folder}/zarno.wasm" size)
string(REPLACE "@ZARNO_MODULE_SIZE@" "${size}" page "${page}")
string(REPLACE "@ZARNO_BUILD@" "${key}" page "${page}")
file(WRITE "${folder}/index.html" "${page}")
string(REPLACE "@ZARNO_BUILD@" "${key}" worker "${worker}")
file(WRITE "${folder}/sw.js" "${worker}")

# The source as it was built: every file of the sources' folder but builds and caches, in one
# order and with one time, so that the same sources give the same archive.
file(GLOB_RECURSE sources RELATIVE "${ZARNO_SOURCE}" "${ZARNO_SOURCE}/*")
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|out|\\.git)/|(^|/)__pycache__/")
list(SORT sources)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cJf "${folder}/zarno-quelltext.tar.xz"
                        --format=gnutar "--mtime=2026-01-01 00:00:00 UTC" -- ${sources}
                WORKING_DIRECTORY "${ZARNO_SOURCE}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the source archive could not be made")
endif()

# The licences' own page: a folder's address a static host may not list.
file(GLOB licences RELATIVE "${folder}/Lizenzen" "${folder}/Lizenzen/*.txt")
list(SORT licences)
set(items "")
foreach(licence ${licences})
    string(REGEX REPLACE "\\.txt$" "" name "${licence}")
    string(REPLACE "-" " " name "${name}")
    string(APPEND items "  <li><a href=\"${licence}\">${name}</a></li>\n")
endforeach()
file(WRITE "${folder}/Lizenzen/index.html" "<!doctype html>
<html lang=\"de\">
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width\">
<meta name=\"color-scheme\" content=\"light dark\">
<title>Zarno: Lizenzen</title>
<h1>Lizenzen</h1>
<p>Zarno ist freie Software: Sie dürfen es unter der GNU General Public License, Version 3
  oder (nach Ihrer Wahl) jeder späteren, weitergeben und ändern. Die Seite lädt Teile von Qt
  und emscripten und die Schrift Liberation Sans, unter diesen Lizenzen:</p>
<ul>
${items}</ul>
<p><a href=\"../zarno-quelltext.tar.xz\">Der Quelltext von Zarno</a>, aus dem diese Seite gebaut
  ist. Qt ist aus dem Quelltext von Debians Paket qt6-base gebaut, mit den Änderungen in
  <code>scripts/</code> des Quelltexts.</p>
<p><a href=\"../\">Zurück zu Zarno</a></p>
</html>
")

foreach(name index.html qtloader.js zarno.js zarno.wasm)
    # Made anew each time, byte for byte the same from the same files (no names, no times).
    execute_process(COMMAND brotli --best --force --output=${folder}/${name}.br ${folder}/${name}
                    RESULT_VARIABLE failed)
    if(NOT failed)
        execute_process(COMMAND gzip --best --no-name --force --keep ${folder}/${name}
                        RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "${name}: its compressed copies could not be made")
    endif()
endforeach()
