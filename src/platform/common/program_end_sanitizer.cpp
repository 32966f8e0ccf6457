// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sanitizer build's end: LeakSanitizer would look for leaks at exit, which the quick end
// skips. Asked here, with the application object still alive, it reports what the program's own
// objects left unreachable; Qt's objects are still reachable from it, not leaked.

#include "platform/program_end.h"

#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>

void EndProgram(int status)
{
    std::fflush(nullptr);
    __lsan_do_leak_check(); // ends the process with LeakSanitizer's status on a leak
    std::fflush(nullptr);
    std::_Exit(status);
}
