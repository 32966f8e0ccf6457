# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Included by Qt's own build (CMAKE_PROJECT_INCLUDE) when scripts/windows-qt.sh builds it as a
# unity build, which halves its CPU time: Qt 6.4 has no unity build of its own, and the files
# below do not build that way. Each is compiled on its own, as later Qts compile most of them.
include_guard(GLOBAL)

# The bundled C libraries repeat static names from file to file.
set(_zarno_whole_targets BundledZLIB BundledPcre2 BundledLibpng)

# Files that define or undefine macros, or repeat static names, of other files in their batch
# (a batch is 32 files).
set(_zarno_alone_Core
    compat/removed_api.cpp
    global/qassert.cpp global/qglobal.cpp global/qlogging.cpp global/qrandom.cpp
    global/qsimd.cpp
    io/qdebug.cpp io/qresource.cpp io/qurlquery.cpp io/qurlrecode.cpp
    kernel/qmetaobjectbuilder.cpp kernel/qsocketnotifier.cpp kernel/qsystemerror.cpp
    kernel/qvariant.cpp
    plugin/qfactoryloader.cpp
    serialization/qcborstreamreader.cpp serialization/qcborstreamwriter.cpp
    serialization/qcborvalue.cpp serialization/qjsoncbor.cpp serialization/qjsonvalue.cpp
    serialization/qxmlstream.cpp serialization/qxmlstreamgrammar.cpp
    text/qbytearray.cpp text/qlocale.cpp text/qstringconverter.cpp text/qunicodetools.cpp
    time/qhijricalendar.cpp time/qjalalicalendar.cpp
    tools/qcryptographichash.cpp tools/qhash.cpp tools/qshareddata.cpp)
set(_zarno_alone_Gui
    image/qpixmapcache.cpp
    kernel/qgenericpluginfactory.cpp kernel/qplatformintegrationfactory.cpp
    kernel/qplatformthemefactory.cpp kernel/qwindowsysteminterface.cpp
    text/windows/qwindowsfontengine.cpp
    util/qpkmhandler.cpp)
set(_zarno_alone_Widgets
    accessible/qaccessiblewidgets.cpp dialogs/qmessagebox.cpp kernel/qapplication.cpp)
set(_zarno_alone_Test qteamcitylogger.cpp)
set(_zarno_alone_QWindowsIntegrationPlugin
    qwindowsmenu.cpp qwindowspointerhandler.cpp qwindowswindow.cpp)

function(_zarno_unity_exceptions)
    foreach(target IN LISTS _zarno_whole_targets)
        if(TARGET ${target})
            set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
        endif()
    endforeach()
    foreach(target Core Gui Widgets Test QWindowsIntegrationPlugin)
        if(TARGET ${target})
            get_target_property(dir ${target} SOURCE_DIR)
            list(TRANSFORM _zarno_alone_${target} PREPEND "${dir}/" OUTPUT_VARIABLE files)
            set_source_files_properties(${files} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()
# Once Qt's build has defined all its targets.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _zarno_unity_exceptions)
