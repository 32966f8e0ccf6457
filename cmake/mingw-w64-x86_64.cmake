# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant, which
# C++11 threads need), every program linked statically: one .exe with no DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARNO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARNO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARNO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARNO_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZARNO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
