// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser the program's end is the module's: the page hears it (its onExit) and shows
// the ended page.

#include "platform/program_end.h"

#include <emscripten.h>

#include <cstdio>

void EndProgram(int status)
{
    std::fflush(nullptr);
    emscripten_force_exit(status);
    __builtin_unreachable();
}
