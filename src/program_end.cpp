// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_end.h"

#include <cstdio>
#include <cstdlib>

void EndProgram(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void EndProgramAfterTheLastWindow()
{
    // The event loop returns once the last window has closed.
}
