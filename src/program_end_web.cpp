// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser the event loop never returns: the program ends when its last window closes.
// Ending the module tells the page (its onExit), which then says that Zarno has ended.

#include "program_end.h"

#include <QGuiApplication>

#include <emscripten.h>

#include <cstdio>

void EndProgram(int status)
{
    std::fflush(nullptr);
    emscripten_force_exit(status);
    __builtin_unreachable();
}

void EndProgramAfterTheLastWindow()
{
    // In a task of its own: ending the module unwinds the stack with an exception, which the
    // runtime takes quietly in a task it runs, but which, thrown from the browser's event that
    // closed the window, the console would show as uncaught.
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, qGuiApp, [] {
        emscripten_async_call([](void *) { EndProgram(0); }, nullptr, 0);
    });
}
