# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The last step of installing the browser's release (web/CMakeLists.txt), once its files are in
# place: the page told the size of its module, for its progress bar (what arrives compressed
# says nothing of the size it unpacks to), and brotli and gzip copies of what the page loads,
# which hosts that send precompressed files send as they are (scripts/serve-web.py does).
# ZARNO_PAGE: the page's source.

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(SIZE "${folder}/zarno.wasm" size)
file(READ "${ZARNO_PAGE}" page)
string(REPLACE "@ZARNO_MODULE_SIZE@" "${size}" page "${page}")
file(WRITE "${folder}/index.html" "${page}")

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
