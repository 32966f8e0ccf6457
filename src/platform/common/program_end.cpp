// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's end, once the event loop has returned: the streams flushed, the process
// ended without Qt's teardown.

#include "platform/program_end.h"

#include <cstdio>
#include <cstdlib>

void EndProgram(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}
