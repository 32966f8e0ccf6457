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
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, qGuiApp, [] { EndProgram(0); });
}
